# A release-configured build has no tester panel: the tester folder's objects and the ad kit's
# (ads/), compiled in a Release build folder, define none of the panel's, the developer tools', the
# kit tester menu's or its frame-rate counter's symbols. The folder is a unity build, so the check
# compiles a batch of sources per compiler run, as CI's builds do.
# Run by CTest: cmake -DSOURCE_DIR=<tree> -DCHECK_DIR=<build folder> -P ReleaseBuildCheck.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${CHECK_DIR}" -G Ninja -DCMAKE_BUILD_TYPE=Release
                        -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF -DGAME_WERROR=ON -DGAME_UNITY=ON
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the release build folder could not be configured")
endif()

# Each checked folder: its target, and the symbols that must not be in its objects.
set(folders tester ads)
set(forbidden_tester "TesterGUI|KorrinDevButtons|KorrinSDK::DEV")
set(forbidden_ads "Brisklite::TesterGUI|Brisklite::LumkitFpsCounter")

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${CHECK_DIR}" --target ${folders} --parallel 2
                RESULT_VARIABLE built OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the checked folders (${folders}) do not build in a release build:\n${output}")
endif()
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE objects "${CHECK_DIR}/CMakeFiles/${folder}.dir/*.o")
  if(NOT objects)
    message(FATAL_ERROR "no objects of the ${folder} folder in ${CHECK_DIR}")
  endif()
  foreach(object IN LISTS objects)
    execute_process(COMMAND nm -C --defined-only "${object}" OUTPUT_VARIABLE symbols)
    if(symbols MATCHES "${forbidden_${folder}}")
      message(FATAL_ERROR "${object} of a release build defines tester code (${CMAKE_MATCH_0})")
    endif()
  endforeach()
  list(LENGTH objects count)
  message(STATUS "${count} objects of the ${folder} folder, none with tester code")
endforeach()

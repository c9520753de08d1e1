# A release-configured build has no tester panel: the tester folder's objects, compiled in a
# Release build folder, define none of the panel's or the developer tools' symbols.
# Run by CTest: cmake -DSOURCE_DIR=<tree> -DCHECK_DIR=<build folder> -P ReleaseBuildCheck.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${CHECK_DIR}" -G Ninja -DCMAKE_BUILD_TYPE=Release
                        -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF -DGAME_WERROR=ON
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the release build folder could not be configured")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${CHECK_DIR}" --target tester --parallel 2
                RESULT_VARIABLE built OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the tester folder does not build in a release build:\n${output}")
endif()
file(GLOB_RECURSE objects "${CHECK_DIR}/CMakeFiles/tester.dir/*.o")
if(NOT objects)
  message(FATAL_ERROR "no objects of the tester folder in ${CHECK_DIR}")
endif()
foreach(object IN LISTS objects)
  execute_process(COMMAND nm -C --defined-only "${object}" OUTPUT_VARIABLE symbols)
  if(symbols MATCHES "TesterGUI|KorrinDevButtons|KorrinSDK::DEV")
    message(FATAL_ERROR "${object} of a release build defines tester panel code")
  endif()
endforeach()
list(LENGTH objects count)
message(STATUS "${count} objects of the tester folder, none with tester panel code")

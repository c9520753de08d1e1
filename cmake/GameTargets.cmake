# Helpers that keep every folder's build rules the same: sources are found by glob, so adding a
# file needs no edit here. Registration of types happens in static initialisers, so the engine, the
# simulated SDKs and the game are always linked whole: whole archives when static, and, when shared
# (GAME_SHARED_GAME), as needed or not, since an executable may call nothing of the simulated SDKs.

# Precompiled headers: `game_pch` holds the JSON library for library code (-fPIC), `game_test_pch`
# the JSON library and the test framework for the test executables (-fPIE). The other targets
# reuse one of them (REUSE_FROM), so each is compiled once; reuse needs the same compile options,
# which the global ones are (the compiler refuses a mismatch: -Winvalid-pch). The benchmarks and the
# app are few sources and go without. Off (GAME_PCH=OFF), only the build time changes, and a source
# that leans on a header it does not include shows up.
function(game_pch_targets)
  if(NOT GAME_PCH)
    return()
  endif()
  set(empty "${CMAKE_BINARY_DIR}/game_pch_empty.cpp")
  file(WRITE "${empty}" "// The source of the precompiled header targets.\n")
  add_library(game_pch OBJECT "${empty}")
  target_link_libraries(game_pch PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(game_pch PRIVATE <nlohmann/json.hpp>)
  if(GAME_BUILD_TESTS)
    add_library(game_test_pch OBJECT "${empty}")
    set_target_properties(game_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(game_test_pch PRIVATE -fPIE)
    target_link_libraries(game_test_pch PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
    target_precompile_headers(game_test_pch PRIVATE <nlohmann/json.hpp> <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endfunction()

# game_use_pch(<target> [TEST]): the target compiles with the shared precompiled header.
function(game_use_pch target)
  if(NOT GAME_PCH)
    return()
  endif()
  if(ARGN STREQUAL "TEST")
    target_precompile_headers(${target} REUSE_FROM game_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM game_pch)
  endif()
endfunction()

# Links the engine, the simulated native SDKs and the game library whole into an executable.
function(game_link_whole target)
  target_link_libraries(${target} PRIVATE game native_sims engine)
  if(GAME_SHARED_GAME)
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
    return()
  endif()
  set_target_properties(${target} PROPERTIES LINK_LIBRARY_OVERRIDE_game WHOLE_ARCHIVE
    LINK_LIBRARY_OVERRIDE_native_sims WHOLE_ARCHIVE LINK_LIBRARY_OVERRIDE_engine WHOLE_ARCHIVE)
endfunction()

function(engine_link_whole target)
  target_link_libraries(${target} PRIVATE engine)
  if(GAME_SHARED_GAME)
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
    return()
  endif()
  set_target_properties(${target} PROPERTIES LINK_LIBRARY_OVERRIDE_engine WHOLE_ARCHIVE)
endfunction()

# One object library per subsystem folder (its sources outside tests/), joined into `game`.
function(game_library subsystems_var)
  set(objects)
  foreach(sub IN LISTS ${subsystems_var})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${sub}/*.cpp")
    list(FILTER srcs EXCLUDE REGEX "/tests/")
    if(srcs)
      add_library(${sub} OBJECT ${srcs})
      target_include_directories(${sub} PUBLIC "${CMAKE_SOURCE_DIR}")
      target_link_libraries(${sub} PUBLIC engine)
      game_use_pch(${sub})
      # A folder may declare its own link dependencies and generated settings in deps.cmake.
      if(EXISTS "${CMAKE_SOURCE_DIR}/${sub}/deps.cmake")
        include("${CMAKE_SOURCE_DIR}/${sub}/deps.cmake")
      endif()
      list(APPEND objects "$<TARGET_OBJECTS:${sub}>")
    endif()
  endforeach()
  if(NOT objects)
    file(WRITE "${CMAKE_BINARY_DIR}/game_empty.cpp" "// The game library before any subsystem has sources.\n")
    list(APPEND objects "${CMAKE_BINARY_DIR}/game_empty.cpp")
  endif()
  add_library(game ${GAME_LIBRARY_TYPE} ${objects})
  target_include_directories(game PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(game PUBLIC engine)
  foreach(sub IN LISTS ${subsystems_var})
    if(TARGET ${sub})
      # Link dependencies a subsystem declares (e.g. OpenSSL) reach the game library too.
      get_target_property(deps ${sub} LINK_LIBRARIES)
      if(deps)
        target_link_libraries(game PUBLIC ${deps})
      endif()
    endif()
    if(GAME_BUILD_TESTS AND EXISTS "${CMAKE_SOURCE_DIR}/${sub}/tests")
      game_tests(${sub})
      if(TARGET ${sub}_tests)
        game_use_pch(${sub}_tests TEST)
      endif()
    endif()
  endforeach()
endfunction()

# The tests of one folder: every *Test.cpp under <folder>/tests, one executable, one CTest entry
# per test case. Extra files in tests/ (fixtures) are compiled in too; engine/tests/support is
# the shared test support library (frame stepping, the loopback HTTP server). A folder's own
# tests/support becomes a library <folder>_test_support (for example the fake platform server),
# which its tests link and other targets (tools, benchmarks) may link too.
function(game_tests sub)
  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${sub}/tests/*.cpp")
  list(FILTER tsrcs EXCLUDE REGEX "/tests/(support|fixture)/")
  if(NOT sub STREQUAL "engine")
    game_test_support(${sub})
    game_test_fixture(${sub})
  endif()
  if(NOT tsrcs)
    return()
  endif()
  add_executable(${sub}_tests ${tsrcs})
  # A folder's tests may need more than their own folder (tests/deps.cmake), such as another
  # folder's test fixture or the game host. Linked first: a library built on the game then comes
  # before the whole game archive, which is linked once.
  if(EXISTS "${CMAKE_SOURCE_DIR}/${sub}/tests/deps.cmake")
    include("${CMAKE_SOURCE_DIR}/${sub}/tests/deps.cmake")
  endif()
  foreach(lib ${sub}_test_support ${sub}_test_fixture)
    if(TARGET ${lib})
      target_link_libraries(${sub}_tests PRIVATE ${lib})
    endif()
  endforeach()
  target_include_directories(${sub}_tests PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/engine/tests/support")
  target_link_libraries(${sub}_tests PRIVATE GTest::gtest GTest::gmock GTest::gtest_main
    PkgConfig::HTTPLIB Threads::Threads engine_test_support)
  if(sub STREQUAL "engine")
    engine_link_whole(${sub}_tests)
  else()
    game_link_whole(${sub}_tests)
  endif()
  if(NOT sub STREQUAL "engine")
    game_test_prefs_key(${sub}_tests)
  endif()
  gtest_discover_tests(${sub}_tests DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}" PROPERTIES TIMEOUT 300)
endfunction()

# <folder>/tests/fixture/*.cpp as the static library <folder>_test_fixture: test fixtures built on
# the game (gtest fixtures, fake servers wired to the game's settings) that other folders' tests
# use too, by linking the library from their tests/deps.cmake (headers included by file name).
function(game_test_fixture sub)
  if(TARGET ${sub}_test_fixture)
    return()
  endif()
  file(GLOB_RECURSE fsrcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${sub}/tests/fixture/*.cpp")
  if(NOT fsrcs)
    return()
  endif()
  game_test_support(${sub})
  add_library(${sub}_test_fixture STATIC ${fsrcs})
  target_include_directories(${sub}_test_fixture PUBLIC "${CMAKE_SOURCE_DIR}/${sub}/tests/fixture"
    PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${sub}_test_fixture PUBLIC game native_sims engine_test_support GTest::gtest)
  if(TARGET ${sub}_test_support)
    target_link_libraries(${sub}_test_fixture PUBLIC ${sub}_test_support)
  endif()
endfunction()

# Tests run on a fixed preferences key of their own (set through the run-time override), never on
# the user's key, and the programs they start inherit it.
function(game_test_prefs_key target)
  set(source "${CMAKE_SOURCE_DIR}/foundation/tests/TestPrefsKey.cpp")
  get_target_property(sources ${target} SOURCES)
  if(NOT source IN_LIST sources)
    target_sources(${target} PRIVATE "${source}")
  endif()
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/foundation/tests")
endfunction()

# <folder>/tests/support/*.cpp as the static library <folder>_test_support (headers included by
# their file name). Built whenever the folder has such sources and tests, benchmarks or a program
# need it. Sources under tests/support/program/ are programs built on the library (each with its
# own main), not part of it.
function(game_test_support sub)
  if(TARGET ${sub}_test_support)
    return()
  endif()
  file(GLOB_RECURSE ssrcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${sub}/tests/support/*.cpp")
  list(FILTER ssrcs EXCLUDE REGEX "/tests/support/program/")
  if(NOT ssrcs)
    return()
  endif()
  add_library(${sub}_test_support STATIC ${ssrcs})
  target_include_directories(${sub}_test_support PUBLIC "${CMAKE_SOURCE_DIR}/${sub}/tests/support")
  target_link_libraries(${sub}_test_support PUBLIC PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto
    nlohmann_json::nlohmann_json Threads::Threads)
endfunction()

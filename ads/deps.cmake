# Build rules of the ads folder beyond the shared ones. The kit's tester menu and frame-rate
# counter exist in development builds only (GAME_TESTER_PANEL). The menu's opening corner sequence
# is a development setting, never part of the source: GAME_KIT_TESTER_SEQUENCE (cache) holds corner
# codes joined by ";" (TL, TR, BL, BR), and the environment variable of the same name overrides it
# at run time. Left empty, the menu cannot be opened.
target_compile_definitions(ads PRIVATE ${GAME_TESTER_PANEL_DEFINITION})

set(GAME_KIT_TESTER_SEQUENCE "" CACHE STRING "Corner sequence that opens the ad kit's tester menu")
mark_as_advanced(GAME_KIT_TESTER_SEQUENCE)
set_source_files_properties("${CMAKE_SOURCE_DIR}/ads/tester/KitTester.cpp" PROPERTIES
  COMPILE_DEFINITIONS "GAME_KIT_TESTER_SEQUENCE=\"${GAME_KIT_TESTER_SEQUENCE}\"")

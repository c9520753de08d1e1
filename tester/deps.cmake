# Build rules of the tester folder beyond the shared ones. The launcher gesture's corner sequence
# is a development setting, never part of the source: GAME_TESTER_SEQUENCE (cache) holds corner
# names joined by commas (TopLeft, BottomLeft, TopRight, BottomRight; at least three), and the
# environment variable of the same name overrides it at run time. Left empty, the gesture stays
# off unless the configuration document names a sequence.
target_compile_definitions(tester PRIVATE ${GAME_TESTER_PANEL_DEFINITION})

set(GAME_TESTER_SEQUENCE "" CACHE STRING "Corner sequence of the tester panel's launcher gesture")
mark_as_advanced(GAME_TESTER_SEQUENCE)
set_source_files_properties("${CMAKE_SOURCE_DIR}/tester/configuration/TesterGUIConfigNode.cpp" PROPERTIES
  COMPILE_DEFINITIONS "GAME_TESTER_SEQUENCE=\"${GAME_TESTER_SEQUENCE}\"")

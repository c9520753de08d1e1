# The kit's tester menu is tested where it is built (development builds) and for its absence elsewhere.
target_compile_definitions(ads_tests PRIVATE ${GAME_TESTER_PANEL_DEFINITION})

target_compile_definitions(tester_tests PRIVATE ${GAME_TESTER_PANEL_DEFINITION})

# The developer buttons are tested against the platform client's fake server and fixture.
target_link_libraries(tester_tests PRIVATE platform_client_test_fixture)

# A release-configured build of the tester folder has no panel, and the ad kit no tester menu
# (tests/ReleaseBuildCheck.cmake).
if(GAME_TESTER_PANEL)
  add_test(NAME TesterPanel.AbsentFromAReleaseBuild
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DCHECK_DIR=${CMAKE_BINARY_DIR}/release-check
            -P "${CMAKE_SOURCE_DIR}/tester/tests/ReleaseBuildCheck.cmake")
  set_tests_properties(TesterPanel.AbsentFromAReleaseBuild PROPERTIES TIMEOUT 900 LABELS release-check)
endif()

# The achievements screen's tests talk to the fake platform server through the platform tests'
# fixture.
target_link_libraries(progression_tests PRIVATE platform_client_test_fixture)

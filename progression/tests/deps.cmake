# The achievements screen's tests talk to the fake platform server through the platform tests'
# fixture.
target_link_libraries(progression_tests PRIVATE platform_client_test_fixture)
# The game's rewarded videos are tested over the ad kit's fixture.
target_link_libraries(progression_tests PRIVATE ads_test_fixture)

# The platform screens' tests talk to the fake platform server through the platform tests'
# fixture library.
target_link_libraries(platform_features_tests PRIVATE platform_client_test_fixture)
# Remote configuration is served through the ad tests' fixture.
game_test_fixture(ads)
target_link_libraries(platform_features_tests PRIVATE ads_test_fixture)

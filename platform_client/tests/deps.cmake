# Remote configuration is served through the ad tests' fixture.
game_test_fixture(ads)
target_link_libraries(platform_client_tests PRIVATE ads_test_fixture)

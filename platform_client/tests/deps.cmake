# Remote configuration is served through the ad tests' fixture.
game_test_fixture(ads)
target_link_libraries(platform_client_tests PRIVATE ads_test_fixture)
# The remote image cache's tests write GIF files with the GIF library itself.
target_link_libraries(platform_client_tests PRIVATE GIF::GIF)

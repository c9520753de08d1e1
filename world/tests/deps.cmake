# The fishing scores are tested against the platform client's fake server and fixture; the scene
# content tests register the build list through the game host.
# The game manager's ads start is tested against the ad kit's consent fixture.
target_link_libraries(world_tests PRIVATE platform_client_test_fixture ads_test_fixture game_host)

# The battle scene is also played under the game host.
target_link_libraries(creatures_tests PRIVATE game_host)
# The game's rewarded videos are tested over the ad kit's fixture.
target_link_libraries(creatures_tests PRIVATE ads_test_fixture)

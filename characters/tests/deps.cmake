# The game's rewarded videos are tested over the ad kit's fixture.
game_test_fixture(ads)
target_link_libraries(characters_tests PRIVATE ads_test_fixture)

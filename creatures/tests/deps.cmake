# The battle scene is also played under the game host.
target_link_libraries(creatures_tests PRIVATE game_host)

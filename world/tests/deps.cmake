# The fishing scores are tested against the platform client's fake server and fixture.
game_test_support(platform_client)
target_sources(world_tests PRIVATE "${CMAKE_SOURCE_DIR}/platform_client/tests/PlatformFixture.cpp")
target_include_directories(world_tests PRIVATE "${CMAKE_SOURCE_DIR}/platform_client/tests")
target_link_libraries(world_tests PRIVATE platform_client_test_support)
# The scene content tests register the build list through the game host: its sources are built
# into the tests (the host library would bring the game library a second time).
file(GLOB world_tests_host_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/host/*.cpp")
target_sources(world_tests PRIVATE ${world_tests_host_sources})

# The platform screens' tests talk to the fake platform server through the platform tests'
# fixture, compiled in here from its own folder.
game_test_support(platform_client)
target_sources(platform_features_tests PRIVATE "${CMAKE_SOURCE_DIR}/platform_client/tests/PlatformFixture.cpp")
target_include_directories(platform_features_tests PRIVATE "${CMAKE_SOURCE_DIR}/platform_client/tests")
target_link_libraries(platform_features_tests PRIVATE platform_client_test_support)

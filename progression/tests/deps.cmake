# The achievements screen's tests talk to the fake platform server through the platform tests'
# fixture, compiled in here from its own folder.
target_sources(progression_tests PRIVATE "${CMAKE_SOURCE_DIR}/platform_client/tests/PlatformFixture.cpp")
target_include_directories(progression_tests PRIVATE "${CMAKE_SOURCE_DIR}/platform_client/tests")
target_link_libraries(progression_tests PRIVATE platform_client_test_support)

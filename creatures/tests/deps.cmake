# The battle scene is also played under the game host: its sources are built into the tests (the
# host library would bring the game library a second time).
file(GLOB creatures_tests_host_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/host/*.cpp")
target_sources(creatures_tests PRIVATE ${creatures_tests_host_sources})

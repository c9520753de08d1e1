# The remote image cache's tests write GIF files with the GIF library itself.
target_link_libraries(platform_client_tests PRIVATE GIF::GIF)

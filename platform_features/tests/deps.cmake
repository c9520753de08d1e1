# The platform screens' tests talk to the fake platform server through the platform tests'
# fixture library.
target_link_libraries(platform_features_tests PRIVATE platform_client_test_fixture)

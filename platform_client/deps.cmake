# Build rules of the platform client beyond the shared ones: the test sign-in (a developer shortcut
# that asks the platform for tokens without an account) exists only in development builds.
target_compile_definitions(platform_client PRIVATE $<$<CONFIG:Debug>:KORRIN_TEST_SIGN_IN=1>)

# The fake cross-promotion server serves with the platform tests' certificate authority.
game_test_support(platform_client)
target_link_libraries(crosspromo_test_support PUBLIC platform_client_test_support)

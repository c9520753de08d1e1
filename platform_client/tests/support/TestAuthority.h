// TestAuthority: the certificate authority of a test run and the server identity it issued (for
// 127.0.0.1 and 127.0.0.2), shared by every loopback server of the platform tests, so that one
// HTTP client trusting AuthorityPem() reaches them all. Made on first use; thread-safe.
#pragma once

#include <string>

struct ssl_ctx_st;

namespace KorrinSDK::testing {

class TestAuthority {
public:
    static const TestAuthority& Shared();
    const std::string& AuthorityPem() const { return authorityPem_; }
    // Installs the server identity into a TLS context; false when that fails.
    bool UseServerIdentity(ssl_ctx_st& context) const;

    TestAuthority();
    ~TestAuthority();
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

private:
    struct Keys;
    Keys* keys_;
    std::string authorityPem_;
};

}  // namespace KorrinSDK::testing

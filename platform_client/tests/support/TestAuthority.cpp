/*
 * Makes a small certificate chain in memory: a self-signed authority, and a server certificate
 * signed by it. The constructor issues the authority first, because the server certificate takes
 * both its issuer name and its signature from it. Clients get the authority as PEM text, while
 * server contexts get the server certificate and key. Failures while creating keys, extensions or
 * signatures end in an exception, so a constructed object has both identities.
 */
#include "TestAuthority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace KorrinSDK::testing {
namespace {

// Owned OpenSSL objects of the run's authority and server identity.
struct Identity {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    Identity() = default;
    Identity(const Identity&) = delete;
    Identity& operator=(const Identity&) = delete;
    ~Identity() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

// The context tells OpenSSL which certificates are subject and issuer. X509_add_ext stores a copy,
// so the local extension is freed here; -1 appends it after those already present.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("could not add a test certificate extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A null issuer means self-signed: the new certificate is then its own signer and gets the
// authority extensions instead of the server ones.
void Issue(Identity& out, const char* commonName, long serial, Identity* issuer) {
    out.key = EVP_EC_gen("P-256");
    out.certificate = X509_new();
    if (!out.key || !out.certificate) throw std::runtime_error("could not create a test key");
    X509* cert = out.certificate;
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Starting one hour in the past tolerates small clock differences; the end is 24 hours from
    // now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, out.key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer->certificate : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    if (issuer) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        // Clients that connect by IP address match these entries, so a further loopback address
        // must be added here.
        AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,IP:127.0.0.2");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (X509_sign(cert, issuer ? issuer->key : out.key, EVP_sha256()) == 0)
        throw std::runtime_error("could not sign a test certificate");
}

std::string ToPem(X509* certificate) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    // The BIO owns the memory behind data, so the text is copied out before BIO_free.
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

}  // namespace

struct TestAuthority::Keys {
    Identity authority;
    Identity server;
};

const TestAuthority& TestAuthority::Shared() {
    static TestAuthority* shared = new TestAuthority();  // used by server threads until exit
    return *shared;
}

TestAuthority::TestAuthority() : keys_(new Keys()) {
    Issue(keys_->authority, "Fake Platform Test Authority", 1, nullptr);
    Issue(keys_->server, "127.0.0.1", 2, &keys_->authority);
    authorityPem_ = ToPem(keys_->authority.certificate);
}

TestAuthority::~TestAuthority() {
    delete keys_;
}

bool TestAuthority::UseServerIdentity(ssl_ctx_st& context) const {
    // The certificate goes in before the key, so that OpenSSL can check that the key belongs to
    // it.
    return SSL_CTX_use_certificate(&context, keys_->server.certificate) == 1 &&
           SSL_CTX_use_PrivateKey(&context, keys_->server.key) == 1;
}

}  // namespace KorrinSDK::testing

/*
 * Runs an httplib server on a background thread and answers each request from a table of scripts
 * keyed by path. The constructor prepares the optional TLS identity, registers one handler for the
 * routed methods, binds a port and then starts listening. Handlers and the test's calls meet in
 * Impl, whose mutex guards the scripts, the recorded requests, the answered count and the stop
 * flag. Stop wakes waiting handlers through the condition variable before it joins the thread.
 */
#include "LoopbackServer.h"

#include <httplib.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/text/StringUtil.h"

namespace engine::testing {
namespace {

// Owns both OpenSSL objects, so they are released even when building the certificate throws
// halfway. The free functions accept null.
struct KeyAndCertificate {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    ~KeyAndCertificate() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

// A certificate for 127.0.0.1 that is valid in every respect except that nobody vouches for it,
// so a client that refuses it refuses it for being self-signed.
void MakeSelfSigned(KeyAndCertificate& out) {
    out.key = EVP_EC_gen("P-256");
    out.certificate = X509_new();
    if (!out.key || !out.certificate) throw std::runtime_error("could not create a test key");
    X509* cert = out.certificate;
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions
    // such as the alternative name below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from one hour ago until 24 hours ahead, so a small clock difference does not make it
    // look not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, out.key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer equals subject, which together with signing by its own key makes it self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // Clients match an IP address against this extension, so the common name alone would not be
    // enough.
    X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    if (!altName) throw std::runtime_error("could not name the test certificate");
    X509_add_ext(cert, altName, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(altName);
    // Signing comes last because the signature covers all the fields set above.
    if (X509_sign(cert, out.key, EVP_sha256()) == 0)
        throw std::runtime_error("could not sign the test certificate");
}

}  // namespace

std::string ReceivedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (StringUtil::EqualsIgnoreCase(key, name)) return value;
    }
    return {};
}

struct LoopbackServer::Impl {
    bool tls = false;
    bool closeAfterEachAnswer = false;
    std::string certificatePem;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::atomic<bool> listenReturned{false};
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, ScriptedResponse> scripts;
    std::vector<ReceivedRequest> requests;
    std::size_t answered = 0;  // requests whose answer is chosen (or that were let go by Stop)

    // Records the request before choosing its answer, so a hanging request is already visible in
    // Requests and InFlight. The count rises when the answer is chosen; httplib sends it after
    // this handler returns.
    void Handle(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex);
        requests.push_back(Received(request));
        Answer(request, response, lock);
        // Answer comes back unlocked after a scripted reply but still locked after a 404 or a
        // hang; the counter needs the lock in both cases.
        if (!lock.owns_lock()) lock.lock();
        ++answered;
    }

    static ReceivedRequest Received(const httplib::Request& request) {
        ReceivedRequest received;
        received.method = request.method;
        received.path = request.path;
        // Taken from the raw target, so the query stays undecoded: "/a?x=%20" gives "x=%20".
        if (auto mark = request.target.find('?'); mark != std::string::npos) {
            received.query = request.target.substr(mark + 1);
        }
        for (const auto& [name, value] : request.headers) received.headers.emplace_back(name, value);
        received.body = request.body;
        received.remotePort = request.remote_port;
        return received;
    }

    // Called with the lock held; may let it go.
    void Answer(const httplib::Request& request, httplib::Response& response, std::unique_lock<std::mutex>& lock) {
        // Set before the lookup, so that 404 answers close the connection too.
        if (closeAfterEachAnswer) response.set_header("Connection", "close");
        auto it = scripts.find(request.path);
        if (it == scripts.end()) {
            response.status = 404;
            response.body = "no route";
            return;
        }
        // A copy, because the waits and the unlock below let Script replace the entry meanwhile.
        ScriptedResponse script = it->second;
        if (script.hang) {
            // Waiting releases the mutex, so other requests and the test's queries go on while
            // this one hangs.
            released.wait(lock, [&] { return stopping; });
            return;
        }
        if (script.delaySeconds > 0) {
            // Stop ends the delay early, but the scripted answer is still filled in.
            released.wait_for(lock, std::chrono::duration<double>(script.delaySeconds),
                              [&] { return stopping; });
        }
        // Only the local script and this request's response are used from here on, so the lock is
        // no longer needed.
        lock.unlock();
        response.status = script.status;
        for (const auto& [name, value] : script.headers) response.set_header(name, value);
        response.body = script.body;
    }
};

LoopbackServer::LoopbackServer(Transport transport, Connections connections)
    : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    impl.tls = transport == Transport::Tls;
    impl.closeAfterEachAnswer = connections == Connections::CloseAfterEachAnswer;
    if (impl.tls) {
        // May end with this block: the server's constructor runs the callback at once, and the SSL
        // context takes its own references to the certificate and key.
        KeyAndCertificate identity;
        MakeSelfSigned(identity);
        if (BIO* pem = BIO_new(BIO_s_mem())) {
            PEM_write_bio_X509(pem, identity.certificate);
            char* data = nullptr;
            const long size = BIO_get_mem_data(pem, &data);
            // The data belongs to the BIO, so it is copied out before BIO_free.
            impl.certificatePem.assign(data, static_cast<size_t>(size));
            BIO_free(pem);
        }
        impl.server = std::make_unique<httplib::SSLServer>([&](SSL_CTX& context) {
            return SSL_CTX_use_certificate(&context, identity.certificate) == 1 &&
                   SSL_CTX_use_PrivateKey(&context, identity.key) == 1;
        });
    } else {
        impl.server = std::make_unique<httplib::Server>();
    }
    if (!impl.server->is_valid()) throw std::runtime_error("the loopback server could not be set up");

    // The reference stays good because Impl lives on the heap and the destructor joins the serving
    // thread before releasing it.
    httplib::Server::Handler handler = [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.Handle(request, response);
    };
    const std::string any = ".*";
    impl.server->Get(any, handler).Post(any, handler).Put(any, handler).Patch(any, handler);
    impl.server->Delete(any, handler).Options(any, handler);
    impl.server->set_tcp_nodelay(true);  // replies go out in two writes; do not hold the second for an ACK

    // Binding happens here rather than on the thread, so the port is known and a failure can be
    // thrown to the caller.
    impl.port = impl.server->bind_to_any_port("127.0.0.1");
    if (impl.port <= 0) throw std::runtime_error("the loopback server could not bind a port");
    impl.thread = std::thread([&impl] {
        impl.server->listen_after_bind();
        // Lets the constructor's wait finish even if listening fails and the server never reports
        // that it is running.
        impl.listenReturned = true;
    });
    // The socket already queues connections; this wait only ensures Stop() can end the accept loop.
    while (!impl.server->is_running() && !impl.listenReturned) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

void LoopbackServer::Script(const std::string& path, ScriptedResponse response) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[path] = std::move(response);
}

int LoopbackServer::Port() const {
    return impl_->port;
}

std::string LoopbackServer::Url(const std::string& path) const {
    return (impl_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(impl_->port) + path;
}

const std::string& LoopbackServer::CertificatePem() const {
    return impl_->certificatePem;
}

// Both numbers are read under one lock, so they fit together: three received and one answered
// gives 2.
std::size_t LoopbackServer::InFlight() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size() - impl_->answered;
}

std::size_t LoopbackServer::Answered() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->answered;
}

std::vector<ReceivedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

void LoopbackServer::Stop() {
    {
        // The flag changes under the mutex so that a handler about to wait cannot miss the
        // notification.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    // Must precede the join, which waits for running handlers; a hanging one would otherwise never
    // return.
    impl_->released.notify_all();
    // After the first join the thread is no longer joinable, so a repeated call, such as the
    // destructor's, skips this.
    if (impl_->thread.joinable()) {
        impl_->server->stop();
        impl_->thread.join();
    }
}

}  // namespace engine::testing

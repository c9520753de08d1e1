// FakeCrossPromoServer: the cross-promotion server for tests, TLS on 127.0.0.1 with a certificate
// of the run's test authority (TestAuthority; an HTTP client trusting it reaches the server). It
// answers the queue and more-games routes with waterfall replies that echo the product id, serves
// asset files (and the banner frame page "/templates/banner-container.html") and tracking addresses, and can be scripted into the failure modes a real server
// shows. Every request received is recorded. Serves on its own thread until destroyed.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velloran::CrossPromo::testing {

// How the queue routes answer.
enum class QueueMode {
    Normal,              // a waterfall reply echoing the request's product id
    NoContent,           // 204
    NotFound,            // 404 with a body
    Unavailable,         // 503 every time
    UnavailableTimes,    // 503 for the first `unavailableTimes` requests, then Normal
    CloseConnection,     // the connection is closed without an answer
    DelayPastTimeout,    // answers after `delaySeconds` (longer than the client's time-out)
    BadJson,             // 200 with text that is not JSON
    OtherProductId,      // a normal reply for another product id
    NoQueues,            // a reply without "queues"
    ItemsWithoutAssets,  // items without "assets"
};

struct FakeCrossPromoRequest {
    std::string method;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::string Header(const std::string& name) const;
};

class FakeCrossPromoServer {
public:
    static constexpr const char* kOtherProductId = "com.velloran.someothergame";
    // The size of "/assets/huge.mp4": above the 16 MB a downloaded asset may have.
    static constexpr std::size_t kHugeAssetBytes = std::size_t{17} << 20;

    FakeCrossPromoServer();
    ~FakeCrossPromoServer();
    FakeCrossPromoServer(const FakeCrossPromoServer&) = delete;
    FakeCrossPromoServer& operator=(const FakeCrossPromoServer&) = delete;

    // "https://127.0.0.1:<port>" and that followed by `path`.
    std::string BaseUrl() const;
    std::string Url(const std::string& path) const;
    // The PEM of the authority that signed the server's certificate.
    static const std::string& AuthorityPem();

    void SetQueueMode(QueueMode mode);
    void SetUnavailableTimes(int times);
    void SetDelaySeconds(double seconds);
    // Items in each queue of a normal reply (2 by default).
    void SetItemsPerQueue(int items);
    // Games in the more-games reply (3 by default).
    void SetMoreGames(int games);
    // Item `item` of the picture queue `unit` ("banner" or "interactiveIcons") of a normal reply
    // shows "/assets/<file>" (such as "broken.png", or a name the server does not know) in place
    // of "icon.png".
    void SetPictureFile(const std::string& unit, int item, const std::string& file);
    // Picture files by unit and item, as SetPictureFile gives them.
    using PictureFiles = std::map<std::pair<std::string, int>, std::string>;

    std::vector<FakeCrossPromoRequest> Requests() const;
    // The requests received since the last call, forgotten by the server.
    std::vector<FakeCrossPromoRequest> TakeRequests();
    int CountOf(const std::string& path) const;
    // Told of every request as it arrives (after it is recorded), on the serving thread and outside
    // the server's lock. Empty: none.
    using RequestObserver = std::function<void(const FakeCrossPromoRequest&)>;
    void SetRequestObserver(RequestObserver observer);

    // The waterfall reply of the normal mode: queues "banner", "embedded", "interstitial",
    // "rewarded" and "interactiveIcons", each with `itemsPerQueue` items whose assets, click targets
    // and analytics addresses point at `baseUrl`; `pictureFiles` as in SetPictureFile.
    static std::string WaterfallReply(const std::string& productId, const std::string& baseUrl, int itemsPerQueue,
                                      bool withAssets = true, bool withQueues = true,
                                      const PictureFiles& pictureFiles = {});

    // Releases delayed requests and stops serving. Idempotent.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Velloran::CrossPromo::testing

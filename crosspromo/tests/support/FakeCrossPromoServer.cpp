/*
 * Runs an HTTPS server on a free loopback port, with answers that are generated or scripted
 * instead of stored. The setters write the script into Impl under its mutex. The route handlers
 * run on the server library's threads, record the request, copy the settings they need under the
 * same mutex and build the answer without it. The constructor returns only once the server is
 * running; Stop wakes delayed handlers, stops the server and joins its thread.
 */
#include "FakeCrossPromoServer.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <map>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <strings.h>
#include <thread>
#include <utility>

#include "TestAuthority.h"

namespace Velloran::CrossPromo::testing {

// Header names are compared without regard to case, and the first match wins. A missing header
// gives an empty string, just as an empty one does.
std::string FakeCrossPromoRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return {};
}

namespace {

// Builds one promoted app. Unit "banner" with index 1 gives the id "com.velloran.banner1" and the
// name "Game banner 1". The ordered JSON type keeps keys in the order they are added, so equal
// arguments give the same text.
nlohmann::ordered_json Item(const std::string& unit, int index, const std::string& base, bool withAssets,
                            const std::string& pictureFile = "icon.png") {
    const std::string id = "com.velloran." + unit + std::to_string(index);
    nlohmann::ordered_json item;
    item["productName"] = "Game " + unit + " " + std::to_string(index);
    item["productId"] = id;
    if (withAssets) {
        // The formats the waterfall source picks per unit: one image for banners and icons, one
        // video for the embedded square, a page and a video for the full-screen units.
        static const std::map<std::string, std::pair<std::string, std::string>> formats = {
            {"banner", {"hdBannerFormat", ""}},
            {"embedded", {"hdEmbeddedFormat", ""}},
            {"interactiveIcons", {"bigInteractiveIconsFormat", ""}},
            {"interstitial", {"videoInterstitialFormat", "htmlInterstitialFormat"}},
            {"rewarded", {"videoRewardedFormat", "htmlRewardedFormat"}},
        };
        // at() throws for a unit missing from the table, so a new unit needs a row here before it
        // can be given assets.
        const auto& [mainFormat, htmlFormat] = formats.at(unit);
        const bool image = unit == "interactiveIcons" || unit == "banner";
        nlohmann::ordered_json assets = nlohmann::ordered_json::array();
        // The "?i=" part makes each item's address distinct, although the asset route looks only
        // at the path and serves the same file. Interstitial 0 gets
        // "/assets/video.mp4?i=interstitial0". The asset id contains a space and the original name
        // an ampersand, so a client that puts them into an address has to escape them.
        assets.push_back({{"url", base + (image ? "/assets/" + pictureFile + "?i=" : std::string("/assets/video.mp4?i=")) + unit +
                                      std::to_string(index)},
                          {"adUnitFormat", mainFormat},
                          {"assetId", "asset " + std::to_string(index)},
                          {"originalName", "clip&" + std::to_string(index)},
                          {"size", "1024"}});
        // Only the interstitial and rewarded units name a second format, so only they get a page
        // beside the video.
        if (!htmlFormat.empty())
            assets.push_back({{"url", base + "/assets/page.html?i=" + unit + std::to_string(index)},
                              {"adUnitFormat", htmlFormat},
                              {"assetId", "html" + std::to_string(index)},
                              {"originalName", "page.html"},
                              {"size", "512"}});
        item["assets"] = assets;
    }
    item["clickTargets"] = {
        {"web", {{"url", "https://velloran.example/games/" + id}}},
        {"googlePlay",
         {{"url", "https://play.google.com/store/apps/details?id=" + id},
          {"useDefaultPage", false},
          {"bundleId", id},
          {"utmSource", ""}}},
        {"amazonStore",
         {{"url", "amzn://apps/android?p=" + id}, {"useDefaultPage", true}, {"bundleId", id}, {"utmSource", "amz"}}},
    };
    // Both addresses lead to "/track/ok", which is answered with 200, and differ only in the
    // query. CountOf compares paths alone, so it counts clicks and impressions together; telling
    // them apart takes the recorded query.
    item["analytics"] = {
        {"onClick", {{{"uri", base + "/track/ok?e=click&id=" + id}, {"method", "GET"}}}},
        {"onImpression", {{{"uri", base + "/track/ok?e=impression&id=" + id}, {"method", "GET"}}}},
    };
    item["clickTarget"] = "googlePlay";
    return item;
}

}  // namespace

// Static and free of server state, so a reply can also be made without a running server. Without
// queues the reply holds nothing but the product id.
std::string FakeCrossPromoServer::WaterfallReply(const std::string& productId, const std::string& baseUrl,
                                                 int itemsPerQueue, bool withAssets, bool withQueues,
                                                 const PictureFiles& pictureFiles) {
    nlohmann::ordered_json reply;
    reply["productId"] = productId;
    if (withQueues) {
        nlohmann::ordered_json queues = nlohmann::ordered_json::array();
        for (const char* unit : {"banner", "embedded", "interstitial", "rewarded", "interactiveIcons"}) {
            nlohmann::ordered_json queue = {{"adUnit", unit}, {"queue", nlohmann::ordered_json::array()}};
            for (int i = 0; i < itemsPerQueue; ++i) {
                // The lookup is made for each unit, but Item uses the picture name only for
                // banners and interactive icons. An entry for "rewarded" would change nothing.
                const auto picture = pictureFiles.find({unit, i});
                queue["queue"].push_back(
                    Item(unit, i, baseUrl, withAssets, picture != pictureFiles.end() ? picture->second : "icon.png"));
            }
            queues.push_back(queue);
        }
        reply["queues"] = queues;
    }
    return reply.dump();
}

// The route handlers hold a raw pointer to this object, so it must outlive the serving thread; the
// destructor ensures that by joining the thread first. The port is written before that thread
// starts and is read without the lock. The mutex guards the fields from stopping down to the
// observer.
struct FakeCrossPromoServer::Impl {
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<FakeCrossPromoRequest> requests;
    QueueMode mode = QueueMode::Normal;
    int unavailableTimes = 0;
    // Counted only in the UnavailableTimes mode and set back to zero by SetQueueMode.
    int queueRequests = 0;
    double delaySeconds = 2;
    int itemsPerQueue = 2;
    int moreGames = 3;
    PictureFiles pictureFiles;
    // Shared, so that a handler can go on calling the observer it copied while SetRequestObserver
    // installs another.
    std::shared_ptr<const RequestObserver> observer;

    std::string Base() const { return "https://127.0.0.1:" + std::to_string(port); }

    // Stores a copy of the request, then tells the observer. The observer runs after the lock is
    // released, so it may call back into the server, for example TakeRequests, without a deadlock.
    void Record(const httplib::Request& http) {
        FakeCrossPromoRequest request;
        request.method = http.method;
        request.path = http.path;
        // The path comes without the query, which is therefore cut from the full target:
        // "/assets/page.html?i=x" is stored with the query "i=x".
        if (auto mark = http.target.find('?'); mark != std::string::npos) request.query = http.target.substr(mark + 1);
        for (const auto& [name, value] : http.headers) request.headers.emplace_back(name, value);
        request.body = http.body;
        std::shared_ptr<const RequestObserver> told;
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            told = observer;
        }
        // Two cases mean no observer: none was ever set, or an empty function was.
        if (told && *told) (*told)(request);
    }

    // Sleeps for the given time, or until Stop. The predicate covers both a wake-up without cause
    // and a Stop that came before the wait began.
    void Wait(double seconds) {
        std::unique_lock lock(mutex);
        stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    // Answers both the queue and the more-games route, so the modes that refuse, delay or garble
    // an answer apply to either.
    void Queue(const httplib::Request& http, httplib::Response& response) {
        Record(http);
        QueueMode current;
        int items, games;
        PictureFiles pictures;
        {
            // One consistent set of settings is copied here, so that parsing and building a large
            // reply do not hold up the setters or other requests.
            std::lock_guard lock(mutex);
            current = mode;
            items = itemsPerQueue;
            games = moreGames;
            pictures = pictureFiles;
            // With unavailableTimes at 2, the counter reads 0 and 1 for the first two requests,
            // which get 503. The third reads 2 and is answered normally.
            if (current == QueueMode::UnavailableTimes)
                current = queueRequests++ < unavailableTimes ? QueueMode::Unavailable : QueueMode::Normal;
        }
        // With exceptions turned off, a body that is not JSON gives a discarded value. That is not
        // an object, so the product id becomes empty and the request is still answered.
        const auto body = nlohmann::json::parse(http.body, nullptr, false);
        std::string productId = body.is_object() && body.contains("productId") && body["productId"].is_string()
                                    ? body["productId"].get<std::string>()
                                    : "";
        const std::string json = "application/json";
        switch (current) {
            case QueueMode::NoContent:
                response.status = 204;
                return;
            case QueueMode::NotFound:
                response.status = 404;
                response.set_content(R"({"error":"unknown product"})", json);
                return;
            case QueueMode::Unavailable:
                response.status = 503;
                response.set_content("busy", "text/plain");
                return;
            case QueueMode::CloseConnection:
                // Announces 64 bytes and then reports failure before writing any, so the library
                // gives up on the response and the client never receives a complete body.
                response.set_content_provider(
                    64, json, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                return;
            // Leaves the switch instead of returning, so the normal reply follows once the wait is
            // over.
            case QueueMode::DelayPastTimeout:
                Wait(delaySeconds);
                break;
            case QueueMode::BadJson:
                response.set_content("{\"productId\": oops", json);
                return;
            case QueueMode::OtherProductId:
                productId = kOtherProductId;
                break;
            default:
                break;
        }
        // The more-games reply carries no product id, queues or assets, so OtherProductId,
        // NoQueues and ItemsWithoutAssets make no difference on this route.
        if (http.path.find("MoreGames") != std::string::npos) {
            response.set_content(MoreGamesReply(games), json);
            return;
        }
        response.set_content(WaterfallReply(productId, Base(), items, current != QueueMode::ItemsWithoutAssets,
                                            current != QueueMode::NoQueues, pictures),
                             json);
    }

    // The more-games reply: the page and, per promoted app, its click targets and tracking links
    // (all but the third game have them).
    std::string MoreGamesReply(int games) const {
        // Written piece by piece: an ordered object looks its keys up one by one, too slow for the
        // thousands of games of a reply past the size budget.
        std::string targets, analytics;
        for (int i = 0; i < games; ++i) {
            const auto item = Item("interstitial", i, Base(), false);
            // Dumping the id as a JSON value supplies the quotes and any escaping the key needs.
            const std::string key = nlohmann::ordered_json(item["productId"]).dump() + ":";
            targets += (i ? "," : "") + key + item["clickTargets"].dump();
            // The comma depends on whether anything was written before, not on the index, so it
            // stays right whichever game is left out. Three games give three click targets and two
            // analytics entries.
            if (i != 2) analytics += (analytics.empty() ? "" : ",") + key + item["analytics"].dump();
        }
        return "{\"htmlUrl\":" + nlohmann::ordered_json(Base() + "/assets/page.html?more").dump() +
               ",\"clickTargets\":{" + targets + "},\"analytics\":{" + analytics + "}}";
    }

    void Asset(const httplib::Request& http, httplib::Response& response) {
        Record(http);
        // Only the last path segment chooses the file, so "/assets/" and "/templates/" serve the
        // same names.
        const std::string name = http.path.substr(http.path.rfind('/') + 1);
        if (name == "video.mp4") {
            response.set_content(std::string(2048, 'v'), "video/mp4");
        } else if (name == "page.html" || name == "banner-container.html") {
            response.set_content("<html><body>game</body></html>", "text/html");
        } else if (name == "icon.png") {
            // A 2 x 2 picture.
            static const std::string png(
                "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08"
                "\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x30\x98\xf0\xe0\x3f\x08"
                "\x33\xc0\x18\x00\x58\xf4\x0a\x7d\x59\x7e\x00\xa5\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                74);
            // The picture contains zero bytes, so its length is given explicitly; a plain C string
            // would end at the first of them.
            response.set_content(png, "image/png");
        } else if (name == "broken.png") {
            // Starts with the PNG signature and has the right content type, so only an attempt to
            // decode it shows that it is no picture.
            response.set_content(std::string("\x89PNG\r\n\x1a\n", 8) + "not a picture", "image/png");
        } else if (name == "blob.bin") {
            response.set_content("????", "application/x-unknown-kind");
        } else if (name == "huge.mp4") {
            // 17 << 20 is 17,825,792 bytes, built in memory for each request.
            response.set_content(std::string(kHugeAssetBytes, 'h'), "video/mp4");
        } else {
            response.status = 404;
        }
    }

    // The last path segment scripts the answer: "/track/503" gives status 503, "/track/ok" gives
    // 200 and "/track/redirect" a 302 to a store page.
    void Track(const httplib::Request& http, httplib::Response& response) {
        Record(http);
        const std::string name = http.path.substr(http.path.rfind('/') + 1);
        if (name == "ok") {
            response.status = 200;
        } else if (name == "redirect") {
            response.status = 302;
            response.set_header("Location", "https://play.google.com/store/apps/details?id=com.velloran.redirected");
        } else {
            response.status = std::atoi(name.c_str());
            // atoi gives 0 for text that is not a number, so "/track/abc" ends here as 404 instead
            // of sending an invalid status.
            if (response.status < 100) response.status = 404;
        }
    }
};

FakeCrossPromoServer::FakeCrossPromoServer() : impl_(std::make_unique<Impl>()) {
    const auto& authority = KorrinSDK::testing::TestAuthority::Shared();
    impl_->server = std::make_unique<httplib::SSLServer>(
        [&authority](SSL_CTX& context) { return authority.UseServerIdentity(context); });
    httplib::SSLServer& http = *impl_->server;
    if (!http.is_valid()) throw std::runtime_error("the fake cross-promotion server could not be set up");
    Impl* impl = impl_.get();
    http.Post("/api/runtime/queue", [impl](const httplib::Request& q, httplib::Response& r) { impl->Queue(q, r); });
    http.Post("/api/runtime/MoreGamesQueue",
              [impl](const httplib::Request& q, httplib::Response& r) { impl->Queue(q, r); });
    http.Get("/assets/.*", [impl](const httplib::Request& q, httplib::Response& r) { impl->Asset(q, r); });
    http.Get("/templates/.*", [impl](const httplib::Request& q, httplib::Response& r) { impl->Asset(q, r); });
    http.Get("/track/.*", [impl](const httplib::Request& q, httplib::Response& r) { impl->Track(q, r); });
    // Handlers are tried in the order they were registered, so this catch-all must stay last or it
    // would hide the routes above.
    http.Get(".*", [impl](const httplib::Request& q, httplib::Response& r) {
        impl->Record(q);
        r.status = 404;
    });
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(1);  // each answer closes its connection, so Stop never waits
    // Binding happens before the thread starts, so the port is known and fixed by the time a
    // handler or a test asks for an address.
    impl_->port = http.bind_to_any_port("127.0.0.1");
    // The failures in this constructor are thrown before the thread exists. That matters because
    // the destructor, which joins it, does not run for a half-built object.
    if (impl_->port <= 0) throw std::runtime_error("the fake cross-promotion server could not bind a port");
    // The wait that follows makes sure that a test's first request, or a Stop right after
    // construction, meets a server that is already running.
    impl_->thread = std::thread([&http] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::yield();
}

FakeCrossPromoServer::~FakeCrossPromoServer() {
    Stop();
}

void FakeCrossPromoServer::Stop() {
    {
        // The flag changes under the mutex so that Wait cannot miss it between checking the
        // predicate and going to sleep.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    // Waking delayed handlers comes before the join; otherwise Stop would last as long as the
    // remaining delay.
    impl_->stopped.notify_all();
    if (impl_->server) impl_->server->stop();
    // After the first call the thread is no longer joinable, so a second Stop, such as the
    // destructor's, passes through.
    if (impl_->thread.joinable()) impl_->thread.join();
}

const std::string& FakeCrossPromoServer::AuthorityPem() {
    return KorrinSDK::testing::TestAuthority::Shared().AuthorityPem();
}

std::string FakeCrossPromoServer::BaseUrl() const {
    return impl_->Base();
}

std::string FakeCrossPromoServer::Url(const std::string& path) const {
    return impl_->Base() + path;
}

void FakeCrossPromoServer::SetQueueMode(QueueMode mode) {
    std::lock_guard lock(impl_->mutex);
    impl_->mode = mode;
    // Each change of mode starts the count again, so setting UnavailableTimes a second time
    // repeats the 503 answers.
    impl_->queueRequests = 0;
}

// Changes the limit but not the count. After two refused requests, raising the limit from 2 to 3
// refuses exactly one more.
void FakeCrossPromoServer::SetUnavailableTimes(int times) {
    std::lock_guard lock(impl_->mutex);
    impl_->unavailableTimes = times;
}

void FakeCrossPromoServer::SetDelaySeconds(double seconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->delaySeconds = seconds;
}

void FakeCrossPromoServer::SetItemsPerQueue(int items) {
    std::lock_guard lock(impl_->mutex);
    impl_->itemsPerQueue = items;
}

void FakeCrossPromoServer::SetMoreGames(int games) {
    std::lock_guard lock(impl_->mutex);
    impl_->moreGames = games;
}

void FakeCrossPromoServer::SetPictureFile(const std::string& unit, int item, const std::string& file) {
    std::lock_guard lock(impl_->mutex);
    impl_->pictureFiles[{unit, item}] = file;
}

std::vector<FakeCrossPromoRequest> FakeCrossPromoServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

void FakeCrossPromoServer::SetRequestObserver(RequestObserver observer) {
    std::lock_guard lock(impl_->mutex);
    // A handler that has already copied the old observer may still call it after this returns, so
    // what that observer refers to must stay alive until then.
    impl_->observer = std::make_shared<const RequestObserver>(std::move(observer));
}

// Copying out and emptying happen under one lock, so a request that arrives meanwhile is in this
// result or the next, never lost or given twice.
std::vector<FakeCrossPromoRequest> FakeCrossPromoServer::TakeRequests() {
    std::lock_guard lock(impl_->mutex);
    return std::exchange(impl_->requests, {});
}

// Compares the whole path without the query, and counts only requests that TakeRequests has not
// removed.
int FakeCrossPromoServer::CountOf(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    int count = 0;
    for (const auto& request : impl_->requests) count += request.path == path ? 1 : 0;
    return count;
}

}  // namespace Velloran::CrossPromo::testing

#include "CrossPromoFixture.h"

#include "framework/utility/ReflectionUtility.h"

namespace Velloran::CrossPromo::testing {

VELLORAN_REGISTER(LocalQueueSource, "Velloran.CrossPromo.Tests.LocalQueueSource", IWaterfallsSource) {}
VELLORAN_REGISTER(RecordingImpressionTarget, "Velloran.CrossPromo.Tests.RecordingImpressionTarget", IImpressionTarget) {}

using WaterfallSource::NetworkHandler;

std::unique_ptr<CrossPromoService> LocalQueueSource::StartService(AdUnit forUnit, std::vector<WaterfallEntry> queue) {
    unit = forUnit;
    entries = std::move(queue);
    auto node = std::make_shared<CrossPromoConfigNode>();
    node->waterfallsSource = "Velloran.CrossPromo.Tests.LocalQueueSource";
    auto service = std::make_unique<CrossPromoService>();
    service->UseConfigNode(node);
    service->Initialize();
    return service->IsInitialized() ? std::move(service) : nullptr;
}

void CrossPromoTest::SetUp() {
    AsyncTest::SetUp();
    log_ = std::make_unique<engine::testing::LogCapture>();
    server_ = std::make_unique<FakeCrossPromoServer>();
    NetworkHandler::UseClient(std::make_shared<engine::HttpClient>(FakeCrossPromoServer::AuthorityPem()));
}

void CrossPromoTest::TearDown() {
    server_->Stop();
    AsyncTest::TearDown();
    NetworkHandler::UseClient(nullptr);
    server_.reset();
    log_.reset();
}

bool CrossPromoTest::DriveUntil(const std::function<bool()>& done, double limitSeconds) {
    const double limit = engine::AsyncRuntime::Now() + limitSeconds;
    while (!done()) {
        if (NetworkHandler::PendingRequests() > 0) {
            engine::testing::PumpUntil([&] { return done() || NetworkHandler::PendingRequests() == 0; });
            continue;
        }
        const double next = engine::AsyncRuntime::Now() + 0.25;
        if (next > limit) return false;
        engine::AsyncRuntime::Tick(next);
    }
    return true;
}

void CrossPromoTest::Advance(double seconds) {
    const double until = engine::AsyncRuntime::Now() + seconds;
    DriveUntil([&] { return engine::AsyncRuntime::Now() >= until - 1e-9; }, seconds + 1);
}

}  // namespace Velloran::CrossPromo::testing

/*
 * Decides at framework start whether cross-promotion runs at all. It checks the configuration and
 * then the optional trust file; any check that fails is logged and ends the start with no service
 * and the HTTP clients untouched. Once the checks pass, the service is created and started, and
 * shutdown undoes this in reverse, clients last.
 */
#include "crosspromo/service/CrossPromoFrameworkService.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "crosspromo/network/NetworkHandler.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Http.h"
#include "framework/assets/AssetsService.h"
#include "framework/config/Config.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran::CrossPromo {

VELLORAN_REGISTER(CrossPromoFrameworkService, "Velloran.CrossPromo.CrossPromoFrameworkService", CoreService) {}

void CrossPromoFrameworkService::OnInitialize() {
    auto config = Core::Config();
    auto node = config ? config->GetDeserializedPropertyTree<CrossPromoConfigNode>(CrossPromoConfigNode::ConfigKey) : nullptr;
    if (!node || node->waterfallsSource.empty()) {
        Log::Info("[CP] Cross-promotion is not configured and stays off.");
        return;
    }
    auto sourceNode = config->GetDeserializedPropertyTree<WaterfallSource::CrossPromoWaterfallSourceConfigNode>(
        WaterfallSource::CrossPromoWaterfallSourceConfigNode::ConfigKey);
    if (!sourceNode || !sourceNode->HasServer()) {
        Log::Info("[CP] No cross-promotion server is named; cross-promotion stays off.");
        return;
    }
    if (const char* trust = std::getenv(TrustVariable); trust && *trust) {
        std::ifstream in(trust, std::ios::binary);
        std::ostringstream pem;
        pem << in.rdbuf();
        // Reading an empty file leaves the input stream in a good state, so the text is tested as
        // well.
        if (!in || pem.str().empty()) {
            Log::ErrorFormat("[CP] The trust file named by {0} cannot be read; cross-promotion stays off.", TrustVariable);
            return;
        }
        // Queue requests, tracking and the ads' files all reach that server.
        auto client = std::make_shared<engine::HttpClient>(pem.str());
        // Both users get the client before the service starts, so that its first requests can
        // already rely on it.
        WaterfallSource::NetworkHandler::UseClient(client);
        Assets::AssetsService::UseHttpClient(client);
        ownsClient_ = true;
    }
    service_ = std::make_unique<CrossPromoService>();
    service_->UseConfigNode(node);
    service_->Initialize();
}

void CrossPromoFrameworkService::OnDeinitialize() {
    if (service_) service_->Deinitialize();
    service_.reset();
    // Resets the clients only if this object set them; otherwise one installed elsewhere would be
    // dropped.
    if (ownsClient_) {
        WaterfallSource::NetworkHandler::UseClient(nullptr);
        Assets::AssetsService::UseHttpClient(nullptr);
    }
    ownsClient_ = false;
}

}  // namespace Velloran::CrossPromo

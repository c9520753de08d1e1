#include "crosspromo/protocol/QueueProtocol.h"

#include "framework/logging/Log.h"

namespace Velloran::CrossPromo {

namespace {

// Reads `key` into `field` when present and of a fitting kind; anything else keeps the default.
template <class T>
void Read(const engine::Json& json, const char* key, T& field) {
    if (!json.is_object()) return;
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) field = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) field = it->template get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (it->is_number()) field = it->template get<T>();
    } else {
        field = it->template get<T>();
    }
}

template <class T>
void ReadOptional(const engine::Json& json, const char* key, std::optional<T>& field) {
    if (!json.is_object()) return;
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    field = it->template get<T>();
}

template <class T>
void ReadList(const engine::Json& json, const char* key, std::vector<T>& field, std::size_t limit) {
    if (!json.is_object()) return;
    auto it = json.find(key);
    if (it == json.end() || !it->is_array()) return;
    field.clear();
    field.reserve(std::min(limit, it->size()));
    for (const auto& element : *it) {
        if (field.size() >= limit) break;
        if (!element.is_object()) continue;
        field.push_back(element.template get<T>());
    }
}

template <class T>
void WriteOptional(engine::Json& json, const char* key, const std::optional<T>& field) {
    if (field) json[key] = *field;
}

constexpr std::size_t kMaxLinks = 16;

}  // namespace

void to_json(engine::Json& json, const CrossPromoStoreTarget& value) {
    json = {{"url", value.url}, {"useDefaultPage", value.useDefaultPage}, {"bundleId", value.bundleId},
            {"utmSource", value.utmSource}};
}
void from_json(const engine::Json& json, CrossPromoStoreTarget& value) {
    Read(json, "url", value.url);
    Read(json, "useDefaultPage", value.useDefaultPage);
    Read(json, "bundleId", value.bundleId);
    Read(json, "utmSource", value.utmSource);
}
void to_json(engine::Json& json, const CrossPromoAppStoreTarget& value) {
    json = {{"url", value.url}, {"useDefaultPage", value.useDefaultPage}, {"appleId", value.appleId},
            {"productPageId", value.productPageId}};
}
void from_json(const engine::Json& json, CrossPromoAppStoreTarget& value) {
    Read(json, "url", value.url);
    Read(json, "useDefaultPage", value.useDefaultPage);
    Read(json, "appleId", value.appleId);
    Read(json, "productPageId", value.productPageId);
}
void to_json(engine::Json& json, const CrossPromoWebTarget& value) {
    json = {{"url", value.url}};
}
void from_json(const engine::Json& json, CrossPromoWebTarget& value) {
    Read(json, "url", value.url);
}
void to_json(engine::Json& json, const CrossPromoClickTarget& value) {
    json = engine::Json::object();
    WriteOptional(json, "appStore", value.appStore);
    WriteOptional(json, "web", value.web);
    WriteOptional(json, "googlePlay", value.googlePlay);
    WriteOptional(json, "amazonStore", value.amazonStore);
    WriteOptional(json, "samsungStore", value.samsungStore);
}
void from_json(const engine::Json& json, CrossPromoClickTarget& value) {
    ReadOptional(json, "appStore", value.appStore);
    ReadOptional(json, "web", value.web);
    ReadOptional(json, "googlePlay", value.googlePlay);
    ReadOptional(json, "amazonStore", value.amazonStore);
    ReadOptional(json, "samsungStore", value.samsungStore);
}

namespace {
void to_json(engine::Json& json, const CrossPromoAnalyticsLink& value) {
    json = {{"uri", value.uri}, {"method", value.method}};
}
void from_json(const engine::Json& json, CrossPromoAnalyticsLink& value) {
    Read(json, "uri", value.uri);
    Read(json, "method", value.method);
}
}  // namespace

void to_json(engine::Json& json, const CrossPromoAnalytics& value) {
    json = engine::Json::object();
    engine::Json& click = json["onClick"] = engine::Json::array();
    for (const auto& link : value.onClick) to_json(click.emplace_back(), link);
    engine::Json& impression = json["onImpression"] = engine::Json::array();
    for (const auto& link : value.onImpression) to_json(impression.emplace_back(), link);
}
void from_json(const engine::Json& json, CrossPromoAnalytics& value) {
    for (auto [key, list] : {std::pair{"onClick", &value.onClick}, std::pair{"onImpression", &value.onImpression}}) {
        auto it = json.is_object() ? json.find(key) : json.end();
        if (it == json.end() || !it->is_array()) continue;
        for (const auto& element : *it) {
            if (list->size() >= kMaxLinks) break;
            if (!element.is_object()) continue;
            from_json(element, list->emplace_back());
        }
    }
}

void to_json(engine::Json& json, const SignRequest& value) {
    json = {{"promotedAppId", value.promotedAppId},
            {"sourceAppId", value.sourceAppId},
            {"adUnit", value.adUnit},
            {"apiVersion", value.apiVersion},
            {"fidelityType", value.fidelityType}};
}

void from_json(const engine::Json& json, SignRequest& value) {
    Read(json, "promotedAppId", value.promotedAppId);
    Read(json, "sourceAppId", value.sourceAppId);
    Read(json, "adUnit", value.adUnit);
    Read(json, "apiVersion", value.apiVersion);
    Read(json, "fidelityType", value.fidelityType);
}

std::string SignRequest::ToString() const {
    return engine::Json(*this).dump();
}

engine::Json PayloadBase::ToJson() const {
    return {{"idfa", idfa}, {"idfv", idfv}, {"appId", appId}};
}

std::string PayloadBase::ToString() const {
    return ToJson().dump();
}

engine::Json EventPayload::ToJson() const {
    engine::Json json = PayloadBase::ToJson();
    json["eventType"] = eventType;
    json["adUnitType"] = adUnitType;
    json["promotedAppName"] = promotedAppName;
    json["promotedAppId"] = promotedAppId;
    json["promotedAppType"] = promotedAppType;
    json["clickTrackingUrl"] = clickTrackingUrl;
    json["assetUrl"] = assetUrl;
    return json;
}

void to_json(engine::Json& json, const PayloadBase& value) {
    json = value.ToJson();
}

void from_json(const engine::Json& json, EventPayload& value) {
    Read(json, "idfa", value.idfa);
    Read(json, "idfv", value.idfv);
    Read(json, "appId", value.appId);
    Read(json, "eventType", value.eventType);
    Read(json, "adUnitType", value.adUnitType);
    Read(json, "promotedAppName", value.promotedAppName);
    Read(json, "promotedAppId", value.promotedAppId);
    Read(json, "promotedAppType", value.promotedAppType);
    Read(json, "clickTrackingUrl", value.clickTrackingUrl);
    Read(json, "assetUrl", value.assetUrl);
}

namespace WaterfallSource {

void to_json(engine::Json& json, const CrossPromoScreenResolution& value) {
    json = {{"width", value.width}, {"height", value.height}};
}
void from_json(const engine::Json& json, CrossPromoScreenResolution& value) {
    Read(json, "width", value.width);
    Read(json, "height", value.height);
}

namespace {
engine::Json OptionalText(const std::optional<std::string>& text) {
    return text ? engine::Json(*text) : engine::Json(nullptr);
}
}  // namespace

void to_json(engine::Json& json, const CrossPromoWaterfallQuery& value) {
    json = engine::Json::object();
    json["productId"] = value.productId;
    json["idfa"] = value.idfa;
    json["idfv"] = OptionalText(value.idfv);
    json["gaid"] = OptionalText(value.gaid);
    json["userCountry"] = value.userCountry;
    json["userRegion"] = value.userRegion;
    json["resolution"] = value.resolution;
    json["osType"] = value.osType;
    json["osVersion"] = value.osVersion;
    json["deviceMemory"] = value.deviceMemory;
    json["userAgent"] = OptionalText(value.userAgent);
    json["supportedClickTargets"] = value.supportedClickTargets;
    json["adUnits"] = value.adUnits;
    json["deviceModel"] = value.deviceModel;
}
void from_json(const engine::Json& json, CrossPromoWaterfallQuery& value) {
    Read(json, "productId", value.productId);
    Read(json, "idfa", value.idfa);
    ReadOptional(json, "idfv", value.idfv);
    ReadOptional(json, "gaid", value.gaid);
    Read(json, "userCountry", value.userCountry);
    Read(json, "userRegion", value.userRegion);
    Read(json, "resolution", value.resolution);
    Read(json, "osType", value.osType);
    Read(json, "osVersion", value.osVersion);
    Read(json, "deviceMemory", value.deviceMemory);
    ReadOptional(json, "userAgent", value.userAgent);
    Read(json, "supportedClickTargets", value.supportedClickTargets);
    Read(json, "adUnits", value.adUnits);
    Read(json, "deviceModel", value.deviceModel);
}
void to_json(engine::Json& json, const QueueAsset& value) {
    json = {{"url", value.url}, {"adUnitFormat", value.adUnitFormat}, {"assetId", value.assetId},
            {"originalName", value.originalName}, {"size", value.size}};
}
void from_json(const engine::Json& json, QueueAsset& value) {
    Read(json, "url", value.url);
    Read(json, "adUnitFormat", value.adUnitFormat);
    Read(json, "assetId", value.assetId);
    Read(json, "originalName", value.originalName);
    Read(json, "size", value.size);
}
void to_json(engine::Json& json, const QueueItem& value) {
    json = engine::Json::object();
    json["productName"] = value.productName;
    json["productId"] = value.productId;
    json["assets"] = value.assets;
    json["clickTargets"] = value.clickTargets;
    WriteOptional(json, "analytics", value.analytics);
    json["clickTarget"] = value.clickTarget;
}
void from_json(const engine::Json& json, QueueItem& value) {
    Read(json, "productName", value.productName);
    Read(json, "productId", value.productId);
    ReadList(json, "assets", value.assets, kMaxAssetsPerItem);
    if (json.contains("clickTargets") && json["clickTargets"].is_object()) Read(json, "clickTargets", value.clickTargets);
    if (json.contains("analytics") && json["analytics"].is_object()) ReadOptional(json, "analytics", value.analytics);
    Read(json, "clickTarget", value.clickTarget);
}
void to_json(engine::Json& json, const CrossPromoQueue& value) {
    json = {{"adUnit", value.adUnit}, {"queue", value.queue}};
}
void from_json(const engine::Json& json, CrossPromoQueue& value) {
    Read(json, "adUnit", value.adUnit);
    ReadList(json, "queue", value.queue, kMaxQueueItems);
}
void to_json(engine::Json& json, const CrossPromoWaterfallResponse& value) {
    json = {{"productId", value.productId}, {"queues", value.queues}};
}
void from_json(const engine::Json& json, CrossPromoWaterfallResponse& value) {
    Read(json, "productId", value.productId);
    ReadList(json, "queues", value.queues, kMaxQueueItems);
}

std::optional<CrossPromoWaterfallResponse> ParseWaterfallResponse(const std::string& text,
                                                                 const std::string& logPrefix) {
    const engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::ErrorFormat("{0} The queue reply is not a JSON object; it is ignored.", logPrefix);
        return std::nullopt;
    }
    try {
        return json.get<CrossPromoWaterfallResponse>();
    } catch (const std::exception& e) {
        Log::ErrorFormat("{0} The queue reply could not be read: {1}", logPrefix, e.what());
        return std::nullopt;
    }
}

}  // namespace WaterfallSource
}  // namespace Velloran::CrossPromo

#include "sims/PrivacySims.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Uri.h"
#include "engine/storage/PlayerPrefs.h"
#include "SimInternal.h"

namespace engine::sim {

namespace {

std::string Arg(const AndroidArgs& a, size_t i) {
    return i < a.size() ? a[i].AsString() : std::string();
}

// A platform value as text: boxed values through their toString, scalars as they are.
std::string ValueText(const AndroidValue& value) {
    if (auto object = value.AsObject(); object && object->HasMethod("toString"))
        return object->Call("toString", {}).AsString();
    return value.AsString();
}

std::shared_ptr<AndroidNativeObject> MakeHashMap() {
    auto map = std::make_shared<AndroidNativeObject>("java.util.HashMap");
    auto entries = std::make_shared<std::vector<std::pair<std::string, AndroidValue>>>();
    auto mutex = std::make_shared<std::mutex>();
    map->Method("put", [entries, mutex](const AndroidArgs& a) {
        if (a.size() < 2) throw AndroidJavaException("java.lang.IllegalArgumentException: put(key, value)");
        const std::string key = ValueText(a[0]);
        std::lock_guard<std::mutex> guard(*mutex);
        for (auto& [k, v] : *entries) {
            if (k != key) continue;
            AndroidValue old = v;
            v = a[1];
            return old;
        }
        entries->emplace_back(key, a[1]);
        return AndroidValue();
    });
    map->Method("get", [entries, mutex](const AndroidArgs& a) {
        const std::string key = a.empty() ? "" : ValueText(a[0]);
        std::lock_guard<std::mutex> guard(*mutex);
        for (const auto& [k, v] : *entries)
            if (k == key) return v;
        return AndroidValue();
    });
    map->Method("containsKey", [entries, mutex](const AndroidArgs& a) {
        const std::string key = a.empty() ? "" : ValueText(a[0]);
        std::lock_guard<std::mutex> guard(*mutex);
        for (const auto& entry : *entries)
            if (entry.first == key) return AndroidValue(true);
        return AndroidValue(false);
    });
    map->Method("size", [entries, mutex](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(*mutex);
        return AndroidValue(static_cast<int32_t>(entries->size()));
    });
    map->Method("keysText", [entries, mutex](const AndroidArgs&) {
        std::string out;
        std::lock_guard<std::mutex> guard(*mutex);
        for (const auto& entry : *entries) out += entry.first + "\n";
        return AndroidValue(out);
    });
    return map;
}

// A boxed value ("java.lang.Integer" of 3): toString and value.
void RegisterBox(const char* className) {
    auto cls = std::make_shared<AndroidNativeClass>(className);
    cls->WithConstructor([className](const AndroidArgs& a) {
        auto box = std::make_shared<AndroidNativeObject>(className);
        const AndroidValue value = a.empty() ? AndroidValue() : a[0];
        box->Method("toString", [value](const AndroidArgs&) { return AndroidValue(value.AsString()); });
        box->Method("value", [value](const AndroidArgs&) { return value; });
        return box;
    });
    AndroidBridge::RegisterClass(cls);
}

void InstallJavaLang() {
    auto hashMap = std::make_shared<AndroidNativeClass>("java.util.HashMap");
    hashMap->WithConstructor([](const AndroidArgs&) { return MakeHashMap(); });
    AndroidBridge::RegisterClass(hashMap);
    for (const char* box : {"java.lang.String", "java.lang.Boolean", "java.lang.Integer", "java.lang.Long",
                            "java.lang.Float", "java.lang.Double"})
        RegisterBox(box);
    auto array = std::make_shared<AndroidNativeClass>("java.lang.reflect.Array");
    array->Method("newInstance", [](const AndroidArgs& a) {
        if (a.size() < 2 || a[1].AsLong() < 0)
            throw AndroidJavaException("java.lang.IllegalArgumentException: newInstance(class, length)");
        auto made = std::make_shared<AndroidNativeObject>("[" + a[0].AsString());
        const int32_t length = static_cast<int32_t>(a[1].AsLong());
        made->Method("length", [length](const AndroidArgs&) { return AndroidValue(length); });
        return AndroidValue(made);
    });
    AndroidBridge::RegisterClass(array);
}

}  // namespace

std::map<std::string, std::string> HashMapEntries(const AndroidValue& map) {
    std::map<std::string, std::string> out;
    auto object = map.AsObject();
    if (!object || !object->HasMethod("keysText")) return out;
    const std::string keys = object->Call("keysText", {}).AsString();
    size_t start = 0;
    while (start < keys.size()) {
        const size_t end = keys.find('\n', start);
        const std::string key = keys.substr(start, end - start);
        out[key] = ValueText(object->Call("get", {key}));
        start = end == std::string::npos ? keys.size() : end + 1;
    }
    return out;
}

// ---- consent-management plug-in ----------------------------------------------------------------

ConsentPlatformSim& ConsentPlatformSim::Get() {
    static ConsentPlatformSim* sim = new ConsentPlatformSim();
    return *sim;
}

std::string ConsentPlatformSim::ChoiceJson(bool accept) const {
    Json consents = Json::array();
    for (const std::string& service : services) consents.push_back({{"templateId", service}, {"status", accept}});
    return Json{{"consents", consents}, {"shouldCollectConsent", true}}.dump();
}

void ConsentPlatformSim::Deliver(const ReplyPlan& plan, std::shared_ptr<AndroidJavaProxy> listener,
                                 std::string json) {
    if (!listener) return;
    std::string error;
    {
        std::lock_guard<std::mutex> guard(lock);
        error = errorMessage;
    }
    // The user's choices are kept by the plug-in as soon as they are given.
    if (plan.reply == Reply::Succeed || plan.reply == Reply::Late) {
        Json stored = Json::parse(json, nullptr, false);
        if (!stored.is_discarded() && stored.is_object() && stored.contains("consents"))
            PlayerPrefs::SetString(StoreKey, stored["consents"].dump());
    }
    Answer(
        plan, late, [listener, json] { listener->Invoke("ResponseReceived", {json}); },
        [listener, error] { listener->Invoke("ResponseFailed", {error}); });
}

void ConsentPlatformSim::Show(const Request& request, std::shared_ptr<AndroidJavaProxy> listener) {
    std::function<void(const Request&)> present;
    ReplyPlan plan;
    std::string json;
    {
        std::lock_guard<std::mutex> guard(lock);
        ++layersShown;
        present = presenter;
        plan = request.layer == Layer::First ? firstLayer : secondLayer;
        if (present) waiting_.push_back(listener);
        json = answerJson ? *answerJson : ChoiceJson(userAccepts);
    }
    if (present) {
        present(request);
        return;
    }
    Deliver(plan, std::move(listener), std::move(json));
}

bool ConsentPlatformSim::Respond(bool accept) {
    std::string json;
    {
        std::lock_guard<std::mutex> guard(lock);
        json = ChoiceJson(accept);
    }
    return Respond(json);
}

bool ConsentPlatformSim::Respond(const std::string& json) {
    std::vector<std::shared_ptr<AndroidJavaProxy>> listeners;
    {
        std::lock_guard<std::mutex> guard(lock);
        listeners.swap(waiting_);
    }
    for (auto& listener : listeners) Deliver(ReplyPlan{}, listener, json);
    return !listeners.empty();
}

void ConsentPlatformSim::Reset() {
    {
        std::lock_guard<std::mutex> guard(lock);
        firstLayer = {};
        secondLayer = {};
        errorMessage = "Consent platform is not available";
        services.clear();
        userAccepts = true;
        answerJson.reset();
        presenter = nullptr;
        requests.clear();
        layersShown = 0;
        waiting_.clear();
    }
    late.Clear();

    auto instance = std::make_shared<AndroidNativeObject>(ClassName);
    instance->Method("showFirstLayerIfNeeded", [this](const AndroidArgs& a) {
        Request request{Layer::First, a.size() > 1 && a[1].AsBool(),
                        a.size() > 2 ? static_cast<int>(a[2].AsLong()) : 0, a.size() > 3 && a[3].AsBool()};
        auto listener = a.empty() ? nullptr : a[0].AsProxy();
        ReplyPlan plan;
        {
            std::lock_guard<std::mutex> guard(lock);
            requests.push_back(request);
            plan = firstLayer;
        }
        const std::string stored = PlayerPrefs::GetString(StoreKey, "");
        Json consents = Json::parse(stored, nullptr, false);
        if (!request.forcePopupDisplay && !consents.is_discarded() && consents.is_array()) {
            // Consent was collected before: the banner is not needed.
            Deliver(plan, listener, Json{{"consents", consents}, {"shouldCollectConsent", false}}.dump());
        } else {
            Show(request, listener);
        }
        return AndroidValue();
    });
    instance->Method("showSecondLayer", [this](const AndroidArgs& a) {
        Request request{Layer::Second, a.size() > 1 && a[1].AsBool(), 0, false};
        {
            std::lock_guard<std::mutex> guard(lock);
            requests.push_back(request);
        }
        Show(request, a.empty() ? nullptr : a[0].AsProxy());
        return AndroidValue();
    });
    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    cls->Method("getInstance", [instance](const AndroidArgs&) { return AndroidValue(instance); });
    AndroidBridge::RegisterClass(cls);
}

// ---- advertising-identifier plug-in -------------------------------------------------------------

AdvertisingIdSim& AdvertisingIdSim::Get() {
    static AdvertisingIdSim* sim = new AdvertisingIdSim();
    return *sim;
}

void AdvertisingIdSim::Reset() {
    {
        std::lock_guard<std::mutex> guard(lock);
        reply = {Reply::Succeed, true};
        limitAdTracking = false;
        id = "5b1f9f0e-3c4a-4e8d-9a63-2f7c1d0e8b42";
        errorMessage = "Advertising identifier is not available";
        fetchCalls = 0;
    }
    late.Clear();
    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    cls->Method("fetchAdvertisingIdInfo", [this](const AndroidArgs& a) {
        auto listener = a.empty() ? nullptr : a[0].AsProxy();
        if (!listener) throw AndroidJavaException("java.lang.NullPointerException: listener");
        ReplyPlan plan;
        bool limited = false;
        std::string answerId, error;
        {
            std::lock_guard<std::mutex> guard(lock);
            ++fetchCalls;
            plan = reply;
            limited = limitAdTracking;
            answerId = id;
            error = errorMessage;
        }
        Answer(
            plan, late,
            [listener, limited, answerId] {
                listener->Invoke("AdvertisingIdInfoReceived", {limited, answerId, std::string()});
            },
            [listener, limited, error] {
                listener->Invoke("AdvertisingIdInfoReceived", {limited, std::string(), error});
            });
        return AndroidValue();
    });
    AndroidBridge::RegisterClass(cls);
}

// ---- attribution SDK -------------------------------------------------------------------------------

AttributionSdkSim& AttributionSdkSim::Get() {
    static AttributionSdkSim* sim = new AttributionSdkSim();
    return *sim;
}

void AttributionSdkSim::Reset() {
    {
        std::lock_guard<std::mutex> guard(lock);
        conversion = {};
        conversionJson = R"({"af_status":"Organic","is_first_launch":true})";
        conversionError = "conversion data not available";
        uid = "1700000000000-1234567";
        devKey.clear();
        appId.clear();
        debug.clear();
        tcfCollection.clear();
        customerUserId.clear();
        startCalls = 0;
        events.clear();
        additionalData.clear();
        uninstallTokens.clear();
        consentData.clear();
        connectorDebug.clear();
        connectorStarts = 0;
        revenues.clear();
        listener.reset();
    }
    late.Clear();

    auto record = [this](auto&& change) {
        return [this, change](const AndroidArgs& a) {
            std::lock_guard<std::mutex> guard(lock);
            change(a);
            return AndroidValue();
        };
    };
    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    cls->Method("initSDK", record([this](const AndroidArgs& a) {
        devKey = Arg(a, 0);
        appId = Arg(a, 1);
        listener = a.size() > 2 ? a[2].AsProxy() : nullptr;
    }));
    cls->Method("setIsDebug", record([this](const AndroidArgs& a) { debug.push_back(!a.empty() && a[0].AsBool()); }));
    cls->Method("enableTCFDataCollection",
                record([this](const AndroidArgs& a) { tcfCollection.push_back(!a.empty() && a[0].AsBool()); }));
    cls->Method("setCustomerUserId", record([this](const AndroidArgs& a) { customerUserId = Arg(a, 0); }));
    cls->Method("sendEvent", record([this](const AndroidArgs& a) {
        events.push_back({Arg(a, 0), a.size() > 1 ? HashMapEntries(a[1]) : std::map<std::string, std::string>{}});
    }));
    cls->Method("setAdditionalData", record([this](const AndroidArgs& a) {
        additionalData.push_back(a.empty() ? std::map<std::string, std::string>{} : HashMapEntries(a[0]));
    }));
    cls->Method("updateServerUninstallToken", record([this](const AndroidArgs& a) { uninstallTokens.push_back(Arg(a, 0)); }));
    cls->Method("setConsentData", record([this](const AndroidArgs& a) {
        consentData.emplace_back(!a.empty() && a[0].AsBool(), a.size() > 1 && a[1].AsBool());
    }));
    cls->Method("getAppsFlyerId", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        return AndroidValue(uid);
    });
    cls->Method("startSDK", [this](const AndroidArgs&) {
        std::shared_ptr<AndroidJavaProxy> l;
        ReplyPlan plan;
        std::string json, error;
        {
            std::lock_guard<std::mutex> guard(lock);
            ++startCalls;
            l = listener;
            plan = conversion;
            json = conversionJson;
            error = conversionError;
        }
        if (l)
            Answer(
                plan, late, [l, json] { l->Invoke("onConversionDataSuccess", {json}); },
                [l, error] { l->Invoke("onConversionDataFail", {error}); });
        return AndroidValue();
    });
    AndroidBridge::RegisterClass(cls);

    auto connector = std::make_shared<AndroidNativeClass>(ConnectorClass);
    connector->Method("setIsDebug",
                      record([this](const AndroidArgs& a) { connectorDebug.push_back(!a.empty() && a[0].AsBool()); }));
    connector->Method("start", record([this](const AndroidArgs&) { ++connectorStarts; }));
    connector->Method("logAdRevenue", record([this](const AndroidArgs& a) {
        Revenue r;
        r.network = Arg(a, 0);
        r.mediationNetwork = a.size() > 1 ? static_cast<int>(a[1].AsLong()) : 0;
        r.revenue = a.size() > 2 ? a[2].AsDouble() : 0.0;
        r.currency = Arg(a, 3);
        if (a.size() > 4) r.parameters = HashMapEntries(a[4]);
        revenues.push_back(std::move(r));
    }));
    AndroidBridge::RegisterClass(connector);
}

// ---- web-view cookie store ---------------------------------------------------------------------

CookieManagerSim& CookieManagerSim::Get() {
    static CookieManagerSim* sim = new CookieManagerSim();
    return *sim;
}

void CookieManagerSim::Reset() {
    {
        std::lock_guard<std::mutex> guard(lock);
        acceptCookie.clear();
        setCookieCalls.clear();
        flushes = 0;
        failSetCookie = false;
        byDomain_.clear();
    }
    auto instance = std::make_shared<AndroidNativeObject>(ClassName);
    instance->Method("setAcceptCookie", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        acceptCookie.push_back(!a.empty() && a[0].AsBool());
        return AndroidValue();
    });
    instance->Method("setCookie", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        if (failSetCookie) throw AndroidJavaException("java.lang.IllegalStateException: cookie store unavailable");
        const std::string url = Arg(a, 0), text = Arg(a, 1);
        setCookieCalls.emplace_back(url, text);
        // "name=value; domain=.host; path=/": the pair, then attributes.
        const std::string pair = text.substr(0, text.find(';'));
        const size_t eq = pair.find('=');
        if (eq == std::string::npos) return AndroidValue();
        std::string domain = Uri::Host(url);
        if (const size_t at = text.find("domain="); at != std::string::npos) {
            domain = text.substr(at + 7, text.find(';', at) - at - 7);
            if (!domain.empty() && domain.front() == '.') domain.erase(0, 1);
        }
        byDomain_[domain][pair.substr(0, eq)] = pair.substr(eq + 1);
        return AndroidValue();
    });
    instance->Method("flush", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        ++flushes;
        return AndroidValue();
    });
    instance->Method("getCookie", [this](const AndroidArgs& a) {
        const std::string host = Uri::Host(Arg(a, 0));
        std::string out;
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& [domain, cookies] : byDomain_) {
            const bool covers = host == domain || (host.size() > domain.size() &&
                                                   host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
                                                   host[host.size() - domain.size() - 1] == '.');
            if (!covers) continue;
            for (const auto& [name, value] : cookies) out += (out.empty() ? "" : "; ") + name + "=" + value;
        }
        return out.empty() ? AndroidValue() : AndroidValue(out);
    });
    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    cls->Method("getInstance", [instance](const AndroidArgs&) { return AndroidValue(instance); });
    AndroidBridge::RegisterClass(cls);
}

// ---- native utility plug-in: the device's country -----------------------------------------------

CountrySim& CountrySim::Get() {
    static CountrySim* sim = new CountrySim();
    return *sim;
}

void CountrySim::Reset() {
    isoCountry = "USA";
    fail = false;
    auto instance = std::make_shared<AndroidNativeObject>(ClassName);
    instance->Method("getISOCountry", [this](const AndroidArgs&) {
        if (fail) throw AndroidJavaException("java.lang.RuntimeException: no country");
        return AndroidValue(isoCountry);
    });
    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    cls->Field("instance", AndroidValue(std::shared_ptr<AndroidNativeObject>(instance)));
    AndroidBridge::RegisterClass(cls);
}

// ---- ad-quality and audience SDK settings ---------------------------------------------------------

AdSdkSettingsSim& AdSdkSettingsSim::Get() {
    static AdSdkSettingsSim* sim = new AdSdkSettingsSim();
    return *sim;
}

void AdSdkSettingsSim::Reset() {
    {
        std::lock_guard<std::mutex> guard(lock);
        adQualityKeys.clear();
        adQualityConsents.clear();
        dataProcessingOptions.clear();
    }
    auto quality = std::make_shared<AndroidNativeObject>(AdQualityClass);
    quality->Method("initialize", [this](const AndroidArgs& a) {
        if (a.empty() || !a[0].AsObject()) throw AndroidJavaException("java.lang.NullPointerException: activity");
        std::lock_guard<std::mutex> guard(lock);
        adQualityKeys.push_back(Arg(a, 1));
        return AndroidValue();
    });
    quality->Method("setUserConsent", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        adQualityConsents.push_back(!a.empty() && a[0].AsBool());
        return AndroidValue();
    });
    auto qualityClass = std::make_shared<AndroidNativeClass>(AdQualityClass);
    qualityClass->Method("getInstance", [quality](const AndroidArgs&) { return AndroidValue(quality); });
    AndroidBridge::RegisterClass(qualityClass);

    auto audience = std::make_shared<AndroidNativeClass>(AudienceSettingsClass);
    audience->Method("setDataProcessingOptions", [this](const AndroidArgs& a) {
        std::vector<std::string> described;
        for (const AndroidValue& v : a) described.push_back(v.Describe());
        std::lock_guard<std::mutex> guard(lock);
        dataProcessingOptions.push_back(std::move(described));
        return AndroidValue();
    });
    AndroidBridge::RegisterClass(audience);
}

void InstallPrivacySims() {
    InstallJavaLang();
    ConsentPlatformSim::Get().Reset();
    AdvertisingIdSim::Get().Reset();
    AttributionSdkSim::Get().Reset();
    CookieManagerSim::Get().Reset();
    CountrySim::Get().Reset();
    AdSdkSettingsSim::Get().Reset();
}

namespace {
// There from the start, as on a device; every run starts from the default state.
const bool privacySimsInstalled = [] {
    InstallPrivacySims();
    return true;
}();
ENGINE_RUN_RESET(&InstallPrivacySims);
}  // namespace

}  // namespace engine::sim

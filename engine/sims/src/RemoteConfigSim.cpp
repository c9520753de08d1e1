#include "sims/AndroidSims.h"

namespace engine::sim {

RemoteConfigSim& RemoteConfigSim::Get() {
    static RemoteConfigSim* sim = new RemoteConfigSim();
    return *sim;
}

void RemoteConfigSim::Reset() {
    initialize = {};
    fetch = {};
    entries.clear();
    failReadingEntries = false;
    late.Clear();
    initializeCalls = 0;
    fetchCalls = 0;
    minimumFetchInterval = 0;
    listener.reset();

    auto instance = std::make_shared<AndroidNativeObject>(ClassName);
    auto notify = [this](const char* callback) {
        return [this, callback] {
            if (auto l = listener) l->Invoke(callback, {});
        };
    };
    instance->Method("setListener", [this](const AndroidArgs& a) {
        listener = a.empty() ? nullptr : a[0].AsProxy();
        return AndroidValue();
    });
    instance->Method("initialize", [this, notify](const AndroidArgs& a) {
        ++initializeCalls;
        minimumFetchInterval = a.empty() ? 0 : a[0].AsLong();
        Answer(initialize, late, notify("InitializeSucceeded"), nullptr);
        return AndroidValue();
    });
    instance->Method("fetch", [this, notify](const AndroidArgs&) {
        ++fetchCalls;
        Answer(fetch, late, notify("FetchSucceeded"), notify("FetchFailed"));
        return AndroidValue();
    });
    instance->Method("getConfigEntries", [this](const AndroidArgs&) {
        if (failReadingEntries)
            throw AndroidJavaException("java.lang.IllegalStateException: remote config reset");
        auto list = std::make_shared<AndroidNativeObject>("java.util.ArrayList");
        std::vector<std::shared_ptr<AndroidNativeObject>> items;
        for (const auto& [key, value] : entries) {
            auto entry =
                std::make_shared<AndroidNativeObject>("com.velloran.firebase.remoteconfig.ConfigEntry");
            entry->Field("key", key).Field("value", value);
            items.push_back(entry);
        }
        list->Method(
            "size", [items](const AndroidArgs&) { return AndroidValue(static_cast<int32_t>(items.size())); });
        list->Method("get", [items](const AndroidArgs& a) {
            const int64_t i = a.empty() ? -1 : a[0].AsLong();
            if (i < 0 || i >= static_cast<int64_t>(items.size()))
                throw AndroidJavaException("java.lang.IndexOutOfBoundsException");
            return AndroidValue(items[static_cast<size_t>(i)]);
        });
        return AndroidValue(list);
    });

    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    cls->Method("getInstance", [instance](const AndroidArgs&) { return AndroidValue(instance); });
    AndroidBridge::RegisterClass(cls);
}

}  // namespace engine::sim

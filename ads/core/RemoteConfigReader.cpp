/*
 * Turns the text values held by the remote-configuration service into typed (found, value) pairs.
 * Initialize either marks the reader ready at once or subscribes to the service's event, and both
 * paths end in MarkReady, which raises Initialized. Every getter goes through TryGetString, which
 * looks the key up afresh on each call, so nothing is cached here. Until Initialize has led to
 * MarkReady, reads report not found and hand back the default.
 */
#include "ads/core/RemoteConfigReader.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/text/NumberParse.h"
#include "framework/core/Core.h"
#include "framework/firebase/FirebaseWrappers.h"

namespace {

std::shared_ptr<Velloran::IFirebaseRemoteConfigService> Service() {
    return Velloran::Core::GetService<Velloran::IFirebaseRemoteConfigService>();
}

// The service the reader waits on, to let go of its event once it fired.
std::weak_ptr<Velloran::IFirebaseRemoteConfigService>& WaitedService() {
    // Being local to the function, it is constructed on first use, whatever the order of static
    // initialisation. The weak pointer does not keep the service alive.
    static std::weak_ptr<Velloran::IFirebaseRemoteConfigService> service;
    return service;
}

// A typed read: found from the text's presence, the default unless the text parses.
template <class T, class Parse>
std::pair<bool, T> Read(const std::string& key, T defaultValue, Parse parse) {
    const auto [found, text] = RemoteConfigReader::TryGetString(key);
    T value = defaultValue;
    // The parser writes straight into value and may have changed it before failing, so the default
    // is put back. With default 5 and text "abc" the result is {true, 5}.
    if (found && !parse(text, value)) value = defaultValue;
    return {found, value};
}

}  // namespace

void RemoteConfigReader::Initialize() {
    if (ready) return;
    auto service = Service();
    if (!service) {
        engine::Debug::LogWarning("RemoteConfigReader :: Initialize :: no remote-configuration service");
        return;
    }
    if (service->IsRemoteConfigInitialized()) {
        MarkReady();
        return;
    }
    // A second call while still waiting would subscribe again and overwrite the id needed to
    // unsubscribe the first handler.
    if (serviceSubscription != 0) return;
    WaitedService() = service;
    serviceSubscription = service->AddFirebaseRemoteConfigInitializedSuccessful([] { MarkReady(); });
}

void RemoteConfigReader::MarkReady() {
    // Also reached straight from Initialize with no subscription; the id is then 0 and there is
    // nothing to remove.
    if (auto waited = WaitedService().lock(); waited && serviceSubscription != 0)
        waited->RemoveFirebaseRemoteConfigInitializedSuccessful(serviceSubscription);
    serviceSubscription = 0;
    WaitedService().reset();
    if (ready) return;
    // Set before the event is raised, because listeners read values at once and IsReady must
    // already let them through.
    ready = true;
    Initialized.Invoke();
}

bool RemoteConfigReader::IsReady() {
    if (!ready) return false;
    auto service = Service();
    return service && service->IsRemoteConfigInitialized();
}

std::pair<bool, std::string> RemoteConfigReader::TryGetString(const std::string& key) {
    if (!IsReady()) return {false, ""};
    // The map is held in a local so that the iterator stays valid until the text is copied out.
    const Velloran::RemoteConfigMap values = Service()->RemoteConfig();
    const auto it = values.find(key);
    if (it == values.end()) return {false, ""};
    return {true, it->second};
}

std::pair<bool, std::string> RemoteConfigReader::GetString(const std::string& key,
                                                          const std::string& defaultValue) {
    auto [found, text] = TryGetString(key);
    // A key present with empty text gives {true, defaultValue}, so found does not show where the
    // value came from.
    return {found, text.empty() ? defaultValue : std::move(text)};
}

std::pair<bool, int> RemoteConfigReader::GetInt(const std::string& key, int defaultValue) {
    return Read<int>(key, defaultValue, [](const std::string& text, int& out) {
        int32_t parsed = 0;
        if (!engine::TryParseInt(text, parsed)) return false;
        out = parsed;
        return true;
    });
}

std::pair<bool, float> RemoteConfigReader::GetFloat(const std::string& key, float defaultValue) {
    // No group separators: "1,5" written in a comma locale is not read as fifteen.
    return Read<float>(key, defaultValue, [](const std::string& text, float& out) {
        return engine::TryParseFloat(text, out, engine::NumberStyles::Float);
    });
}

std::pair<bool, bool> RemoteConfigReader::GetBool(const std::string& key, bool defaultValue) {
    return Read<bool>(key, defaultValue,
                      [](const std::string& text, bool& out) { return engine::TryParseBool(text, out); });
}

Velloran::HandlerId RemoteConfigReader::AddInitializedListener(std::function<void()> listener) {
    return Initialized.Add(std::move(listener));
}

void RemoteConfigReader::RemoveInitializedListener(Velloran::HandlerId id) { Initialized.Remove(id); }

// Initialising this constant is what registers the reset, so its value is not read here.
const bool RemoteConfigReader::kRunReset = engine::AddRunReset([] {
    ready = false;
    serviceSubscription = 0;
    WaitedService().reset();
    Initialized.Clear();
});

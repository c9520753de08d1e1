// InternalUrlRouter: turns an in-app address "app/<function>[/<parameter>]" into a call of one of
// its authored functions; every other address goes to the device's browser, and only when it is
// https or a store link (anything else is refused with a log line). A scene component; the router
// found last is kept; main thread.
// WebViewBridge: the static bridge to the app's native web-view plugin, started with the current
// activity and the player's tokens (passed as call arguments only, never logged).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/ui/UIEvent.h"
#include "foundation/util/RecordListTraits.h"

struct InternalURLFunction {
    std::string functionName;
    // Shared by copies of the record.
    std::shared_ptr<engine::UIEvent<std::string>> function = std::make_shared<engine::UIEvent<std::string>>();

    void Invoke(const std::string& parameter) const;
};

// The function's event is authored as its calls. Plain copies of the record share the event; the
// copy made for a copied router gets one of its own, its calls' references pointing into the copy.
template <>
struct engine::FieldTraits<std::shared_ptr<engine::UIEvent<std::string>>> {
    using Event = engine::UIEvent<std::string>;
    static engine::Json ToJson(const std::shared_ptr<Event>& event, const engine::ReferenceResolver* refs) {
        return event ? engine::FieldTraits<Event>::ToJson(*event, refs) : engine::Json::array();
    }
    static void FromJson(std::shared_ptr<Event>& event, const engine::Json& json, const engine::ReferenceResolver* refs) {
        auto read = std::make_shared<Event>();
        engine::FieldTraits<Event>::FromJson(*read, json, refs);
        event = std::move(read);
    }
    static void Copy(std::shared_ptr<Event>& dst, const std::shared_ptr<Event>& src, const engine::ObjectRemap& remap) {
        dst = std::make_shared<Event>();
        if (src) engine::FieldTraits<Event>::Copy(*dst, *src, remap);
    }
};

FOUNDATION_RECORD_LIST_TRAITS(InternalURLFunction);

class InternalUrlRouter : public engine::MonoBehaviour {
public:
    static constexpr const char* internal_url_prefix = "app";

    std::vector<InternalURLFunction> internalFunctions;

    static void OpenUrl(const std::string& address);
    // The kept router, or the first in the loaded scenes (inactive ones too); null when none.
    static InternalUrlRouter* GetInstance();
    void Route(const std::string& address);
    const InternalURLFunction* FindFunction(const std::string& name) const;

    static inline engine::Ref<InternalUrlRouter> instance;
};

class WebViewBridge {
public:
    static constexpr const char* kManagerClass = "com.korrinsdk.webviewplugin.WebViewManager";
    static constexpr const char* kPlayerClass = "com.velloran.engine.EnginePlayer";

    // Creates the handle of the plugin's class.
    static void Init();
    // Opens the web view with the current activity, the access token and the refresh token; a
    // platform error (no plugin, no activity) is logged without the tokens.
    static void ShowWebView();

    static inline std::unique_ptr<engine::AndroidJavaClass> webViewManager;
};

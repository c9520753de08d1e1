// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/foldouts/BuiltInFoldouts.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/diag/Debug.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "framework/config/Config.h"
#include "framework/core/Core.h"
#include "framework/metadata/MetadataServices.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/TextFormat.h"
#include "tester/core/TesterGUIService.h"

namespace Velloran::TesterGUI {

using namespace engine::uitk;

// The five sections are registered as ITesterGUIFoldout so that CreateToolInstances can discover
// them; a new section needs such a line too.
VELLORAN_REGISTER(BasicAppInfoFoldout, "Velloran.TesterGUI.BasicAppInfoFoldout", ITesterGUIFoldout) {}
VELLORAN_REGISTER(CleanupFoldout, "Velloran.TesterGUI.CleanupFoldout", ITesterGUIFoldout) {}
VELLORAN_REGISTER(CustomParameters, "Velloran.TesterGUI.CustomParameters", ITesterGUIFoldout) {}
VELLORAN_REGISTER(TimeFoldout, "Velloran.TesterGUI.TimeFoldout", ITesterGUIFoldout) {}
VELLORAN_REGISTER(ApplicationMetadataFoldout, "Velloran.TesterGUI.ApplicationMetadataFoldout", ITesterGUIFoldout) {}
// Registered as a scene component, not as a section: CustomParameters finds it through its
// ICustomParameter interface. The field names are separate strings, so renaming a C++ member does
// not change them.
ENGINE_REGISTER(ParameterReceiver, "Velloran.TesterGUI.ParameterReceiver", engine::MonoBehaviour) {
    type.Field("parameterName", &ParameterReceiver::parameterName)
        .Field("value", &ParameterReceiver::value)
        .Field("range", &ParameterReceiver::range)
        .Field("onValueChanged", &ParameterReceiver::onValueChanged);
}

namespace {

const char* PlatformName(engine::RuntimePlatform p) {
    switch (p) {
        case engine::RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case engine::RuntimePlatform::Android: return "Android";
        case engine::RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case engine::RuntimePlatform::WindowsEditor: return "WindowsEditor";
    }
    // Reached by platform values that have no case above.
    return "Unknown";
}

const char* LanguageName(engine::SystemLanguage l) {
    using L = engine::SystemLanguage;
    switch (l) {
        case L::English: return "English";
        case L::German: return "German";
        case L::French: return "French";
        case L::Spanish: return "Spanish";
        case L::Italian: return "Italian";
        case L::Portuguese: return "Portuguese";
        case L::Russian: return "Russian";
        case L::Japanese: return "Japanese";
        case L::Korean: return "Korean";
        case L::ChineseSimplified: return "ChineseSimplified";
        case L::Turkish: return "Turkish";
        // Shares the fallback below with languages that have no case of their own.
        case L::Unknown: break;
    }
    return "Unknown";
}

// The engine layer's own version, as its log and reports name it.
constexpr const char* kEngineVersion = "Glimmora engine 1.0 (headless)";

}  // namespace

// The values are read once, while the section is being filled; a later change shows only after it
// is filled again.
void BasicAppInfoFoldout::FillContent(IElementFactory& factory) {
    using engine::Application;
    factory.AddLabel("Region (device locale):" + SystemLocaleProvider::RegionInfo().Name);
    factory.AddLabel(std::string("System language:") + LanguageName(Application::systemLanguage()));
    factory.AddLabel(std::string("Platform: ") + PlatformName(Application::platform()));
    factory.AddLabel("Company name: " + Application::companyName());
    factory.AddCopiableValue("Product Name", Application::productName());
    factory.AddCopiableValue("Engine version", std::string(kEngineVersion));
    factory.AddCopiableValue("Operating system", engine::SystemInfo::operatingSystem());
    factory.AddCopiableValue("Version:", Application::version());
    factory.AddCopiableValue("Persistent Data Path", Application::persistentDataPath());
    // The engine's log goes to standard error, not to a file.
    factory.AddCopiableValue("Console log path", std::nullopt);
}

void CleanupFoldout::FillContent(IElementFactory& factory) {
    const std::string folder = engine::Application::persistentDataPath();
    factory.AddLabel(folder);
    // The button callbacks keep this raw pointer for logging, so the factory must outlive the
    // buttons.
    IElementFactory* f = &factory;
    // The folder is captured by value, so what gets deleted is the path shown in the label above,
    // even if the application would report another one later.
    factory.AddConfirmation("Clear Persistent Data Path", [f, folder] {
        f->LogResult("Deleting " + folder + " and everything in it");
        std::error_code ec;
        // An empty path or the file system root is never passed on. The call removes the folder
        // itself along with its contents, and the error_code overload reports a file system
        // failure through ec instead of throwing out of the callback.
        if (!folder.empty() && folder != "/") std::filesystem::remove_all(folder, ec);
        if (ec) f->LogResult("Could not delete everything: " + ec.message());
    });
    factory.AddConfirmation("Clear Stored Settings", [f] {
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        f->LogResult("Deleted every stored setting");
    });
    factory.AddConfirmation("CrashTest", [f] {
        f->LogResult("Starting crash test (Android only)");
        try {
            engine::AndroidJavaObject message("java.lang.String", {engine::AndroidValue("This is a test crash, ignore.")});
            engine::AndroidJavaObject exception("java.lang.Exception", {engine::AndroidValue(message)});
            engine::AndroidJavaObject thread =
                engine::AndroidJavaClass("android.os.Looper").CallStaticObject("getMainLooper").CallObject("getThread");
            // Hands the exception straight to the main thread's uncaught exception handler, as if
            // it had escaped there. Throwing it from here would not do, since the catch below
            // would take it.
            thread.CallObject("getUncaughtExceptionHandler").Call("uncaughtException", thread, exception);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("[TesterGUI] the crash test needs the Android platform: ") + e.what());
        }
    });
    factory.AddConfirmation("Quit", [] { engine::Application::Quit(); });
    factory.AddButton("Core Reinit", [] {
        engine::Debug::Log("Re-initializing Core");
        // Initialize is passed as the completion callback, so the core starts again only once the
        // shutdown has reported that it is done.
        Core::Deinitialize([] { Core::Initialize(); });
    });
}

// Builds one label and slider per parameter component in the loaded scenes. The search runs only
// when the section is filled, so components added or enabled later are not listed until the next
// fill.
void CustomParameters::FillContent(IElementFactory& factory) {
    std::vector<ICustomParameter*> found;
    // ICustomParameter is not an engine type that can be searched for, so every behaviour is
    // fetched and cast; inactive or disabled ones are left out.
    for (auto* behaviour : engine::Object::FindObjectsOfType<engine::MonoBehaviour>())
        if (auto* p = dynamic_cast<ICustomParameter*>(behaviour); p && behaviour->isActiveAndEnabled()) found.push_back(p);
    if (found.empty()) {
        factory.AddLabel("No custom parameter listeners found \n Add ParameterReceiver to the scene");
        if (auto content = factory.Content()) content->style.display = DisplayStyle::None;
        return;
    }
    for (ICustomParameter* p : found) {
        // Casts across from the interface to the engine object, because the Ref below needs an
        // engine object to tell whether the component still exists.
        auto* owner = dynamic_cast<engine::Object*>(p);
        engine::GameObject* go = p->gameObject();
        factory.AddLabel("[" + (go ? go->name() : std::string()) + "] " + p->ParameterName());
        auto slider = factory.GetSlider(p->ParameterName());
        const engine::Vector2 range = p->Range();
        // The bounds are set before the value at the end of the loop, which would otherwise be
        // held against the slider's previous range.
        slider->set_lowValue(range.x);
        slider->set_highValue(range.y);
        engine::Ref<engine::Object> ref(owner);
        // ref and p point to the same component; p is a plain pointer and may be used only after
        // ref has tested true.
        slider->RegisterValueChangedCallback([ref, p](const ChangeEvent<float>& e) {
            if (ref) p->SetValue(e.newValue);  // the component may be gone by now
        });
        factory.Add(slider);
        // Caps the start value at the upper bound: with a range of 0 to 10, a value of 15 starts
        // the slider at 10. The callback is already registered, so a change made here can reach
        // the component as well.
        slider->set_value(p->Value() > range.y ? range.y : p->Value());
    }
}

// Used by the preset buttons. The slider is moved without notifying, so its callback does not run,
// and the engine gets the scale directly: the preset of 4 takes full effect although the slider
// ends at 2. Before FillContent has run there is no slider, and only the engine is set.
void TimeFoldout::SetTimeScale(float scale) {
    if (timeScaleSlider) timeScaleSlider->SetValueWithoutNotify(scale);
    engine::Time::set_timeScale(scale);
}

void TimeFoldout::FillContent(IElementFactory& factory) {
    auto scaleLabel = factory.AddLabel("Time scale:");
    timeScaleSlider = factory.GetSlider("Time Scale:", 0.0f, 2.0f, engine::Time::timeScale());
    // Held weakly so that the slider's callback does not keep the label alive once the panel
    // content is gone.
    std::weak_ptr<Label> weakScale = scaleLabel;
    timeScaleSlider->RegisterValueChangedCallback([weakScale](const ChangeEvent<float>& e) {
        engine::Time::set_timeScale(e.newValue);
        // Reads the scale back from the engine, so the label shows the value in force and not the
        // one requested.
        if (auto l = weakScale.lock()) l->set_text(Format("Time scale: {0}", engine::Time::timeScale()));
    });
    factory.Add(timeScaleSlider);

    auto rateLabel = factory.AddLabel("Target Frame Rate");
    frameRateSlider = factory.GetSlider("Target Frame Rate", 5.0f, 60.0f, 60.0f);
    std::weak_ptr<Label> weakRate = rateLabel;
    // The slider owns this callback; a shared pointer to itself inside it would form a cycle and
    // the slider would never be freed.
    std::weak_ptr<Slider> weakSlider = frameRateSlider;
    frameRateSlider->RegisterValueChangedCallback([weakRate, weakSlider](const ChangeEvent<float>& e) {
        engine::Time::set_targetFrameRate(static_cast<int>(e.newValue));
        // Snaps the slider to the whole number the engine was given: dragging to 47.8 sets a rate
        // of 47 and moves the slider to 47. Notifying here would run this same callback again.
        if (auto s = weakSlider.lock()) s->SetValueWithoutNotify(static_cast<float>(static_cast<int>(e.newValue)));
        if (auto l = weakRate.lock()) l->set_text(Format("Target Frame Rate ={0}", engine::Time::targetFrameRate()));
        // Looked up on each change instead of being captured, since the core can be shut down and
        // started again while the callback exists.
        if (auto service = Core::GetService<TesterGUIService>())
            service->DisplayStatus(Format("Set target frame rate = {0} ", engine::Time::targetFrameRate()));
    });
    factory.Add(frameRateSlider);

    struct Preset {
        const char* label;
        float scale;
    };
    // Each callback copies its scale, because p ends with the iteration, but captures this, so the
    // section object must outlive its buttons. The service holds the sections in toolFoldouts_.
    for (const Preset p : {Preset{"Freeze time", 0.0f}, Preset{"Normal time", 1.0f}, Preset{"Time Scale=0.25", 0.25f},
                           Preset{"Time Scale=2", 2.0f}, Preset{"Time Scale=4", 4.0f}})
        factory.AddButton(p.label, [this, scale = p.scale] { SetTimeScale(scale); });
}

void ApplicationMetadataFoldout::FillContent(IElementFactory& factory) {
    factory.AddCopiableValue("App identifier", engine::Application::identifier());
    auto service = Core::GetService<IApplicationMetadataService>();
    // A missing service and an empty identifier are treated alike: a plain label replaces the
    // copiable row.
    if (service && !service->StoreApplicationIdentifier().empty())
        factory.AddCopiableValue("StoreApplicationIdentifier", service->StoreApplicationIdentifier());
    else
        factory.AddLabel("StoreApplicationIdentifier: No metadata service or value not set");
    // Without a config or a metadata node the App Store row is left out altogether; with a node
    // but an empty id the row is still added, with no value.
    if (auto config = Core::Config()) {
        if (auto node = config->GetConfigNode<ApplicationMetadataConfigNode>(ApplicationMetadataConfigNode::ConfigKey)) {
            const std::string& id = node->appStoreId;
            factory.AddCopiableValue("AppStore Id (meta)", id.empty() ? std::nullopt : std::optional<std::string>(id));
        }
    }
}

// The value is stored before the event is raised, so a listener that reads the component sees the
// new one. There is no comparison with the old value, so setting the same number again raises the
// event again, and range is not applied here.
void ParameterReceiver::SetValue(float v) {
    value = v;
    onValueChanged.Invoke(v);
}

}  // namespace Velloran::TesterGUI

#endif  // GAME_TESTER_PANEL

// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/core/TesterGUIService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Scene.h"
#include "engine/diag/Debug.h"
#include "engine/imgui/GUI.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/config/Config.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/TextFormat.h"
#include "tester/foldouts/ElementFactory.h"
#include "tester/fps/FpsCounter.h"
#include "tester/output/ConsoleFoldout.h"
#include "tester/output/OutputPanel.h"

namespace Velloran::TesterGUI {

using namespace engine::uitk;
using Configuration::TesterGUIConfigNode;

// Runs the tester panel from start to end. Initialize sets up the console and, once the core is
// ready, creates the sections and opens the panel if the configuration says so. Show goes to the
// document handler, which prepares and enables a UI document and hands it back to
// AttachToDocument; there a DocumentBinding connects the layout's controls and lets each section
// fill itself. Hide takes the way back through the handler. The service and the handler each keep
// their own shown state, and the two must be changed together.
VELLORAN_REGISTER(ITesterGUIService, "Velloran.TesterGUI.ITesterGUIService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
VELLORAN_REGISTER(ITesterGUIFoldout, "Velloran.TesterGUI.ITesterGUIFoldout") {
    Declare(type).Interface();
}
VELLORAN_REGISTER(TesterGUIService, "Velloran.TesterGUI.TesterGUIService", ITesterGUIService) {}
ENGINE_REGISTER(TesterGUIDocumentHandler, "Velloran.TesterGUI.TesterGUIDocumentHandler", engine::MonoBehaviour) {
    type.Field("showOnStart", &TesterGUIDocumentHandler::showOnStart);
}

bool TesterGUIDocumentHandler::isVisible = false;

namespace {

// A static inside a function is constructed on first use, so it does not depend on the order in
// which other statics are set up.
engine::Ref<TesterGUIDocumentHandler>& SharedInstance() {
    static engine::Ref<TesterGUIDocumentHandler> instance;
    return instance;
}

engine::Ref<engine::EventSystem>& CachedDispatcher() {
    static engine::Ref<engine::EventSystem> dispatcher;
    return dispatcher;
}

// These statics outlive the objects of a run, so they are emptied here and the next Instance call
// looks for a handler afresh.
ENGINE_RUN_RESET([] {
    SharedInstance() = nullptr;
    CachedDispatcher() = nullptr;
    TesterGUIDocumentHandler::isVisible = false;
});

}  // namespace

// ---- service ------------------------------------------------------------------------------------

TesterGUIService::TesterGUIService() = default;
// The core may let go of the service before it tells its own end: the callbacks that point at the
// service go with it.
TesterGUIService::~TesterGUIService() {
    if (coreReady_) Core::RemoveInitializedCallback(coreReady_);
    if (coreGone_) Core::RemoveDeinitializedCallback(coreGone_);
}

std::shared_ptr<TesterGUIConfigNode> TesterGUIService::ConfigNode() {
    // Fetched once and kept, so the service goes on using this node even if Get would later return
    // another.
    if (!configNode_) configNode_ = TesterGUIConfigNode::Get();
    return configNode_;
}

// If the core is already up, the core-ready step runs at once; otherwise it waits for the
// callback. Both callbacks hold a plain this pointer, which is why the destructor has to remove
// them.
void TesterGUIService::Initialize() {
    // The console comes first, so a panel shown by the core-ready step already has it.
    consoleFactory_ = std::make_shared<Foldouts::ElementFactory>(Make<VisualElement>());
    console_ = std::make_unique<Output::OutputPanel>(consoleFactory_);
    console_->Setup();
    if (Core::IsInitialized())
        OnCoreInitialized();
    else
        coreReady_ = Core::AddInitializedCallback([this] { OnCoreInitialized(); });
    coreGone_ = Core::AddDeinitializedCallback([this] {
        Core::RemoveDeinitializedCallback(coreGone_);
        // The preference is not written here: closing down is not the user's choice, so a panel
        // that was open at the end stays stored as open for the next start.
        Hide(false);
    });
}

void TesterGUIService::OnCoreInitialized() {
    Core::RemoveInitializedCallback(coreReady_);
    // The sections exist before the panel may be shown. If a document is attached earlier than
    // this, AttachToDocument creates them itself.
    CreateToolInstances();
    isInitialized_ = true;
    if (ConfigNode()->ShouldShowOnStart()) Show();
}

void TesterGUIService::CreateToolInstances() {
    std::vector<std::shared_ptr<ITesterGUIFoldout>> list;
    const engine::TypeInfo* base = ReflectionUtility::TypeOf<ITesterGUIFoldout>();
    const auto& excluded = ConfigNode()->exclusionConfiguration.excludedFoldouts;
    if (base) {
        for (const engine::TypeInfo* type : ReflectionUtility::GetInheritingTypes(*base)) {
            // Exclusions are compared with the type's short name, exactly and with case, not with
            // the title the section returns from Name.
            const std::string& name = type->shortName;
            if (std::find(excluded.begin(), excluded.end(), name) != excluded.end()) {
                Log::Info("[TesterGUI] skipping " + name + " due to exclusion in config node");
                continue;
            }
            // Each type has its own try block, so a section that throws while being made or
            // started is logged and the others still load.
            try {
                auto section = ReflectionUtility::CreateInstance(type).As<ITesterGUIFoldout>();
                if (!section) continue;
                if (auto starter = std::dynamic_pointer_cast<IStartOnTesterGUIServiceInitialize>(section))
                    starter->OnInitialize();
                list.push_back(std::move(section));
            } catch (const std::exception& e) {
                Log::ErrorFormat("[{0}] Error while  creating foldout of type {1}: {2}.", "TesterGUIService",
                                 type->fullName, e.what());
            }
        }
    }
    // Names are compared by character code, so "Zoom" comes before "audio". Sections with equal
    // names keep the order in which they were found.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Name() < b->Name(); });
    // Set even when no section was found: an empty list means that the search is done, while no
    // list means that it has not run.
    toolFoldouts_ = std::move(list);
}

void TesterGUIService::Deinitialize() {
    // The sections are stopped before the console is torn down, so it is still there during their
    // OnDeinitialize.
    if (toolFoldouts_)
        for (const auto& section : *toolFoldouts_)
            if (auto starter = std::dynamic_pointer_cast<IStartOnTesterGUIServiceInitialize>(section))
                starter->OnDeinitialize();
    if (console_) console_->Teardown();
    Core::RemoveInitializedCallback(coreReady_);
    isInitialized_ = false;
}

void TesterGUIService::Show() {
    if (isVisible_) {
        // The request is dropped just when service and handler agree that the panel is showing.
        // Existing is used because the check must not create a handler.
        const TesterGUIDocumentHandler* handler = TesterGUIDocumentHandler::Existing();
        if (handler && handler->isShowing) return;
        // The document went with its scene object (the engine ended): it is shown anew.
        isVisible_ = false;
    }
    // isVisible_ is not set here but in AttachToDocument, so a document that fails to load leaves
    // the service ready for another try.
    TesterGUIDocumentHandler::ShowStatic();
}

void TesterGUIService::Hide(bool savePreference) {
    if (!isVisible_) return;
    if (savePreference) {
        // ShouldShowOnStart reads this 0 at the next start. A call while the panel is hidden
        // returns above and so never changes the stored state.
        engine::PlayerPrefs::SetInt(TesterGUIConfigNode::VisibilityPrefsKey, 0);
        engine::PlayerPrefs::Save();
    }
    // Cleared before the handler and the subscribers run, so a Hide called from one of them
    // returns at once.
    isVisible_ = false;
    TesterGUIDocumentHandler::HideStatic();
    onVisibilityChanged_.Invoke(false);
}

void TesterGUIService::AttachToDocument(UIDocument* document) {
    if (!document) return;
    statusDisplayer_ = std::make_unique<Output::StatusDisplayer>(*document);
    if (!toolFoldouts_) CreateToolInstances();
    // The new binding is complete before the old one and its section factories are released.
    binding_ = std::make_unique<DocumentBinding>(*document, *this);
    // Set only after the binding is built, so status messages sent while the controls receive
    // their stored values are not displayed.
    isVisible_ = true;
    engine::PlayerPrefs::SetInt(TesterGUIConfigNode::VisibilityPrefsKey, 1);
    engine::PlayerPrefs::Save();
    onVisibilityChanged_.Invoke(true);
    DisplayStatus(Format("TesterGUI started with {0} foldouts.", toolFoldouts_->size()));
}

void TesterGUIService::DisplayStatus(const std::string& message) {
    if (isVisible_ && statusDisplayer_) statusDisplayer_->DisplayStatus(message);
}

void TesterGUIService::ShowFPSCounter() {
    if (auto fps = Core::GetService<FpsCounter::FpsCounterService>()) fps->SetVisbile(true);
}

void TesterGUIService::HideFPSCounter() {
    if (auto fps = Core::GetService<FpsCounter::FpsCounterService>()) fps->SetVisbile(false);
}

void TesterGUIService::PlaceFPSMarker(const std::string& description) {
    if (auto fps = Core::GetService<FpsCounter::FpsCounterService>()) fps->PlaceFPSMarker(description);
}

void TesterGUIService::SetFPSPosition(const engine::Rect& r) {
    auto fps = Core::GetService<FpsCounter::FpsCounterService>();
    if (!fps) return;
    auto& d = fps->displayer();
    // The displayer takes edges, not sizes: x 0.1 with width 0.5 gives a start of 0.1 and an end
    // of 0.6. The rectangle is recalculated once, after all four edges are set.
    d.set_XStart(r.x);
    d.set_XEnd(r.x + r.width);
    d.set_YStart(r.y);
    d.set_YEnd(r.y + r.height);
    d.RecaluclateRect();
}

// ---- document handler ---------------------------------------------------------------------------

void AssetCollection::ApplyCollection() {
    if (!doc) return;
    doc->set_panelSettings(panelSettings);
    doc->set_visualTreeAsset(visualTreeAsset);
}

// Only looks: unlike Instance it returns null instead of searching for a handler or creating one.
TesterGUIDocumentHandler* TesterGUIDocumentHandler::Existing() {
    return SharedInstance().get();
}

// Takes the known handler first, then one already in the scene, and creates one only if both fail.
// A created handler is kept across scene loads.
TesterGUIDocumentHandler* TesterGUIDocumentHandler::Instance() {
    if (auto* kept = SharedInstance().get()) return kept;
    for (auto* found : engine::Object::FindObjectsOfType<TesterGUIDocumentHandler>(true)) {
        // A handler already due for destruction would leave the shared reference pointing at an
        // object about to go.
        if (found->IsDestroyPending()) continue;
        SharedInstance() = found;
        return found;
    }
    auto* go = engine::GameObject::Create(kObjectName);
    engine::Object::DontDestroyOnLoad(go);
    auto* handler = go->AddComponent<TesterGUIDocumentHandler>();
    // Stored now instead of in Start, so another call before Start has run gets this same handler.
    SharedInstance() = handler;
    return handler;
}

void TesterGUIDocumentHandler::ShowStatic() {
    TesterGUIDocumentHandler* handler = Instance();
    if (handler->isShowing) return;
    handler->ShowDocument();
    UIDocument* doc = handler->Doc();
    // The root can be checked only after ShowDocument has assigned the layout and enabled the
    // document. On failure, HideDocument also switches the event system back on, and clearing
    // wasChecked makes the next show load the assets again.
    if (!doc || !doc->rootVisualElement()) {
        engine::Debug::LogError("[TesterGUI] Could not find root visual element, loading document failed?");
        // A later show tries again: the document is not counted as showing.
        handler->HideDocument();
        handler->wasChecked = false;
        return;
    }
    if (auto service = Core::GetService<ITesterGUIService>()) service->AttachToDocument(doc);
}

void TesterGUIDocumentHandler::HideStatic() {
    // Uses the stored reference, not Instance, so that hiding never creates a handler.
    if (auto* handler = SharedInstance().get()) handler->HideDocument();
    isVisible = false;
}

engine::EventSystem* TesterGUIDocumentHandler::UIEventDispatcher() {
    // Kept from the first call, so that HideDocument switches on the same event system that
    // ShowDocument switched off, whatever current() returns by then.
    if (!CachedDispatcher()) CachedDispatcher() = engine::EventSystem::current();
    return CachedDispatcher().get();
}

void TesterGUIDocumentHandler::ShowDocument() {
    if (isShowing) return;
    // The assets are prepared on the first show, and again if the UI document component has gone
    // since.
    if (!wasChecked || !collection || !collection->doc) CheckDocument();
    if (UIDocument* doc = Doc()) doc->set_enabled(true);
    isShowing = true;
    // The scene's event system stays off for as long as the panel shows. Any new way of closing
    // the panel must go through HideDocument, or the scene's own UI stays without it.
    if (engine::EventSystem* dispatcher = UIEventDispatcher()) dispatcher->set_enabled(false);
}

void TesterGUIDocumentHandler::HideDocument() {
    if (UIDocument* doc = Doc()) doc->set_enabled(false);
    isShowing = false;
    isVisible = false;
    if (engine::EventSystem* dispatcher = UIEventDispatcher()) dispatcher->set_enabled(true);
}

void TesterGUIDocumentHandler::CheckDocument() {
    if (wasChecked && collection && collection->doc) return;
    if (!collection) collection = std::make_unique<AssetCollection>();
    if (!collection->doc) {
        collection->doc = gameObject()->GetComponent<UIDocument>();
        if (!collection->doc) {
            collection->doc = gameObject()->AddComponent<UIDocument>();
            // A document added here stays off until its layout and settings are assigned and
            // ShowDocument enables it.
            collection->doc->set_enabled(false);
        }
    }
    auto node = TesterGUIConfigNode::Get();
    if (!collection->doc->visualTreeAsset()) {
        collection->visualTreeAsset =
            engine::Resources::Load<VisualTreeAsset>(node->displayConfiguration.layoutFileName);
        if (!collection->visualTreeAsset)
            Log::ErrorFormat("[{0}:{1}] The layout \"{2}\" failed to load", "TesterGUIDocumentHandler",
                             "CheckDocument", node->displayConfiguration.layoutFileName);
    }
    if (!collection->panelSettings) {
        if (auto* loaded = engine::Resources::Load<PanelSettings>(node->displayConfiguration.panelSettingsFileName)) {
            // The settings are changed at run time, the sorting order here and the dpi by the
            // density slider, so a copy is used and the loaded asset keeps its values. Only the
            // fields set below are filled in; another setting of the asset needs its own line to
            // reach the panel.
            auto* copy = engine::ScriptableObject::CreateInstance<PanelSettings>();
            copy->set_name("TesterGUI");
            copy->referenceDpi = loaded->referenceDpi;
            copy->sortingOrder = node->displayConfiguration.sortingOrder;
            collection->panelSettings = copy;
        } else {
            Log::InfoFormat("[{0}:{1}] Failed to load panel settings.", "TesterGUIDocumentHandler", "CheckDocument");
        }
    }
    collection->ApplyCollection();
    wasChecked = true;
}

void TesterGUIDocumentHandler::Awake() {
    // The pass captures a Ref, not this, and tests it on each run, so a pass that runs after the
    // handler has gone does nothing.
    guiPass_ = engine::imgui::GuiPass::Add([ref = engine::Ref<TesterGUIDocumentHandler>(this)] {
        if (auto* self = ref.get()) self->DrawPassEvent.Invoke();
    });
}

void TesterGUIDocumentHandler::Start() {
    // Only one handler may live: a second one, for example from a newly loaded scene, destroys
    // itself and leaves the first in place.
    if (SharedInstance() && SharedInstance().get() != this) {
        engine::Object::Destroy(this);
        return;
    }
    SharedInstance() = this;
    if (showOnStart) ShowDocument();
}

void TesterGUIDocumentHandler::Update() {
    if (!isShowing || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // Escape closes the panel through the service, so the next show opens it again.
    if (auto service = Core::GetService<ITesterGUIService>(); service && service->IsVisible())
        service->Hide();
    else
        HideDocument();
}

void TesterGUIDocumentHandler::OnDestroy() {
    engine::imgui::GuiPass::Remove(guiPass_);
    // Cleared only by the handler it refers to. A duplicate that removes itself in Start also
    // comes through here and must not drop the one in use.
    if (SharedInstance().get() == this) SharedInstance() = nullptr;
}

// ---- document binding ---------------------------------------------------------------------------

DocumentBinding::~DocumentBinding() = default;

// Maps the density slider's 0 to 100 onto 85 to 400 dpi: 0 gives 85, 50 gives 242.5 and 100 gives
// 400. Values outside are clamped, so 150 also gives 400.
float DocumentBinding::DpiOf(float value) {
    return 85.0f + 315.0f * std::clamp(value / 100.0f, 0.0f, 1.0f);
}

// x is the tools' share of the width in percent, and the output takes the rest: 30 gives the tools
// 30 and the output 70. Either panel may be missing from the layout.
void DocumentBinding::ApplySplit(float x) {
    if (outputView_) outputView_->style.width = Length::Percent(100.0f - x);
    if (tools) tools->style.width = Length::Percent(x);
}

// Connects the controls by their names in the layout. The header, the close button, both sliders
// and the output panel may each be absent and are then passed over, but without the tools panel
// neither the console nor any section is added.
DocumentBinding::DocumentBinding(UIDocument& document, TesterGUIService& service) {
    VisualElement* root = document.rootVisualElement();
    outputView_ = root->Q(UIObjectNames::OutputPanelName);
    if (auto header = root->Q<Label>(UIObjectNames::AppHeaderLabel))
        header->set_text("[" + engine::Application::productName() + "  " + engine::Application::identifier() + "]  " +
                         engine::Application::version());
    tools = root->Q(UIObjectNames::ToolbarPanelName);
    closeButton = root->Q<Button>(UIObjectNames::CloseButtonName);
    if (closeButton)
        closeButton->AddClicked([&service] { service.Hide(); });
    else
        engine::Debug::LogError("[TesterGUI] the layout has no close button \"CloseButton\"");

    if (auto split = root->Q<Slider>(UIObjectNames::ConsolePosSliderName)) {
        // Created before the callback is registered, because the callback uses it without a check.
        layoutParam_ = std::make_unique<Configuration::FloatParam>(layoutScaleKey, DefaultLayout);
        split->set_lowValue(static_cast<float>(LayoutScaleRange[0]));
        split->set_highValue(static_cast<float>(LayoutScaleRange[1]));
        split->RegisterValueChangedCallback([this, &service](const ChangeEvent<float>& e) {
            layoutParam_->SetValue(e.newValue);
            ApplySplit(e.newValue);
            service.DisplayStatus(Format("Layout split {0}", e.newValue));
        });
        // The stored value is set after the range, so that it is not limited by the slider's
        // earlier ends. ApplySplit is also called directly, so the widths are right even if
        // setting the value reports no change.
        split->set_value(layoutParam_->Value());
        ApplySplit(layoutParam_->Value());
    }

    if (auto density = root->Q<Slider>(UIObjectNames::ScreenScaleSliderName)) {
        dpiParam_ = std::make_unique<Configuration::FloatParam>(dpiKey, DefaultDPI);
        PanelSettings* settings = document.panelSettings();
        density->RegisterValueChangedCallback([this, settings, &service](const ChangeEvent<float>& e) {
            dpiParam_->SetValue(e.newValue);
            const float dpi = DpiOf(e.newValue);
            // This changes the settings object that the document uses, so the new density applies
            // to the panel as a whole.
            if (settings) settings->referenceDpi = dpi;
            service.DisplayStatus(Format("Setting dpi: {0}", dpi));
        });
        density->set_value(dpiParam_->Value());
    }

    if (!tools) return;
    if (outputView_) {
        // The layout's own scroll view makes room for the console's element.
        if (auto scroll = outputView_->Q<ScrollView>()) scroll->RemoveFromHierarchy();
        if (auto* console = service.console()) outputView_->Add(console->GetElement());
    } else {
        Log::InfoFormat("[{0}] No output element found.", "TesterGUIService");
    }
    // Removes what the layout or an earlier binding left in the tools panel; otherwise sections
    // could appear twice.
    tools->Clear();
    foldoutPref_ = std::make_unique<Configuration::StringParam>("FoldoutPref", "");
    if (const auto* sections = service.toolFoldouts()) {
        for (const auto& section : *sections) {
            if (!section) continue;
            // A section's controls may call its factory later (result lines): it lives with the binding.
            factories_.push_back(std::make_unique<Foldouts::FoldoutFactory>(*section));
            // The reference stays valid while the list grows, because the list holds pointers and
            // the factories themselves do not move.
            Foldouts::FoldoutFactory& factory = *factories_.back();
            auto foldout = factory.foldout();
            // Only the section opened last is opened again. This happens before the callback is
            // registered and without notifying, so it does not count as the user opening it.
            if (section->Name() == foldoutPref_->Value()) foldout->SetValueWithoutNotify(true);
            const std::string name = section->Name();
            foldout->RegisterValueChangedCallback([this, name](const ChangeEvent<bool>& e) {
                // Closing a section stores nothing, so the one opened last is open again at the
                // next show even if it was closed in between.
                if (e.newValue) foldoutPref_->SetValue(name);
            });
            // The console learns of its section before FillContent runs, so the link is in place
            // while that section builds its controls.
            if (auto* consoleSection = dynamic_cast<Output::ConsoleFoldout*>(section.get()); consoleSection && service.console())
                service.console()->consoleFoldout = consoleSection;
            section->FillContent(factory);
            tools->Add(factory.Content());
        }
    }
    if (auto scroll = tools->Q<ScrollView>()) scroll->horizontalScrollerVisibility = ScrollerVisibility::Hidden;
}

}  // namespace Velloran::TesterGUI

#endif  // GAME_TESTER_PANEL

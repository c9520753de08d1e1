// The tester panel: TesterGUIService (the framework service that owns the panel, its sections
// and its log console), TesterGUIDocumentHandler (the persistent "TesterGUI" scene object holding
// the panel's UI document; Escape closes the panel), DocumentBinding (wires a freshly shown
// document to the service: header, close button, layout split, density, sections) and the names
// the layout asset must contain. Development builds only. Main thread; the service is created by
// the framework core, the handler lives across scene loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/uitk/UIDocument.h"
#include "engine/ui/EventSystem.h"
#include "tester/configuration/PrefsParam.h"
#include "tester/configuration/TesterGUIConfigNode.h"
#include "tester/core/TesterGUIInterfaces.h"

namespace Velloran::TesterGUI {

namespace Foldouts {
class FoldoutFactory;
}
namespace Output {
class OutputPanel;
class StatusDisplayer;
}  // namespace Output

struct UIObjectNames {
    static constexpr const char* StatusBar = "statusBar";
    static constexpr const char* ConsolePosSliderName = "ConsolePosSlider";
    static constexpr const char* ScreenScaleSliderName = "ScreenScaleSlider";
    static constexpr const char* ToolbarPanelName = "ToolbarPanel";
    static constexpr const char* CloseButtonName = "CloseButton";
    static constexpr const char* OutputPanelName = "OutputPanel";
    static constexpr const char* AppHeaderLabel = "appHeader";
};

class TesterGUIService : public ITesterGUIService {
public:
    TesterGUIService();
    ~TesterGUIService() override;

    bool IsInitialized() const override { return isInitialized_; }
    void Initialize() override;
    void Deinitialize() override;

    void Show() override;
    void Hide() override { Hide(true); }
    void Hide(bool savePreference);
    void AttachToDocument(engine::uitk::UIDocument* document) override;
    void DisplayStatus(const std::string& message);
    void ShowFPSCounter() override;
    void HideFPSCounter() override;
    void PlaceFPSMarker(const std::string& description) override;
    void SetFPSPosition(const engine::Rect& normalizedRect) override;

    MulticastEvent<bool>& OnVisibilityChanged() override { return onVisibilityChanged_; }
    bool IsVisible() const override { return isVisible_; }
    std::shared_ptr<Configuration::TesterGUIConfigNode> ConfigNode();

    Output::OutputPanel* console() const { return console_.get(); }
    const std::vector<std::shared_ptr<ITesterGUIFoldout>>* toolFoldouts() const {
        return toolFoldouts_ ? &*toolFoldouts_ : nullptr;
    }
    Output::StatusDisplayer* statusDisplayer() const { return statusDisplayer_.get(); }

    // Finds and makes the sections (every registered ITesterGUIFoldout not excluded), sorted by name.
    void CreateToolInstances();

private:
    void OnCoreInitialized();

    MulticastEvent<bool> onVisibilityChanged_;
    std::shared_ptr<IElementFactory> consoleFactory_;
    std::unique_ptr<Output::OutputPanel> console_;
    std::optional<std::vector<std::shared_ptr<ITesterGUIFoldout>>> toolFoldouts_;
    std::shared_ptr<Configuration::TesterGUIConfigNode> configNode_;
    std::unique_ptr<Output::StatusDisplayer> statusDisplayer_;
    std::unique_ptr<class DocumentBinding> binding_;  // the last shown document's, kept until the next
    bool isInitialized_ = false;
    bool isVisible_ = false;
    HandlerId coreReady_ = 0;
    HandlerId coreGone_ = 0;
};

// What the panel document needs: the document, the layout asset and the panel settings.
struct AssetCollection {
    engine::uitk::UIDocument* doc = nullptr;
    engine::uitk::VisualTreeAsset* visualTreeAsset = nullptr;
    engine::uitk::PanelSettings* panelSettings = nullptr;
    void ApplyCollection();
};

class TesterGUIDocumentHandler : public engine::MonoBehaviour {
public:
    static constexpr const char* kObjectName = "TesterGUI";

    // The one handler: kept, else found in the loaded scenes, else made on a new persistent
    // "TesterGUI" object.
    static TesterGUIDocumentHandler* Instance();
    // The kept handler, without looking or making one.
    static TesterGUIDocumentHandler* Existing();
    static void ShowStatic();
    static void HideStatic();
    static bool isVisible;

    void ShowDocument();
    void HideDocument();
    engine::uitk::UIDocument* Doc() const { return collection ? collection->doc : nullptr; }

    MulticastEvent<> DrawPassEvent;  // each immediate-mode GUI pass
    MulticastEvent<> AppQuitEvent;
    std::unique_ptr<AssetCollection> collection;
    bool wasChecked = false;
    bool isShowing = false;
    bool showOnStart = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { AppQuitEvent.Invoke(); }

private:
    void CheckDocument();
    static engine::EventSystem* UIEventDispatcher();
    uint64_t guiPass_ = 0;
};

class DocumentBinding {
public:
    static constexpr const char* layoutScaleKey = "TESTERGUI_LAYOUT";
    static constexpr const char* dpiKey = "TESTERGUI_DPI";
    static constexpr float DefaultLayout = 34;
    static constexpr float DefaultDPI = 120;
    static constexpr int LayoutScaleRange[2] = {20, 80};
    static constexpr int DPIScaleRange[2] = {85, 400};

    DocumentBinding(engine::uitk::UIDocument& document, TesterGUIService& service);
    ~DocumentBinding();

    // The reference DPI of a density slider value: 85 at 0, 400 at 100 and above.
    static float DpiOf(float value);

    std::shared_ptr<engine::uitk::VisualElement> tools;
    std::shared_ptr<engine::uitk::Button> closeButton;

private:
    void ApplySplit(float x);
    std::shared_ptr<engine::uitk::VisualElement> outputView_;
    std::unique_ptr<Configuration::FloatParam> layoutParam_;
    std::unique_ptr<Configuration::FloatParam> dpiParam_;
    std::unique_ptr<Configuration::StringParam> foldoutPref_;
    std::vector<std::unique_ptr<Foldouts::FoldoutFactory>> factories_;
};

}  // namespace Velloran::TesterGUI

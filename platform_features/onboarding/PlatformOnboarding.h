// The platform screens' guided tour, apart from the game's own onboarding: PlatformOnboarding
// starts it once per installation, 5 seconds after a signed-in player is seen with a balance above
// zero; OnboardingStep and its kinds (ClickOnboardingStep, finished by a button; TimedOnboardingStep,
// finished after a time) highlight one control each (its canvas drawn at order 1000) with the
// instruction in OnboardingMascotBubble; BalanceOnboardingHint shows a hint object once, the first
// time the balance rises. Flags are plain stored ints (1 = yes). Scene components; main thread;
// delays on the delayed-action scheduler.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"
#include "foundation/util/RecordListTraits.h"
#include "platform_features/panels/PlatformPanel.h"

enum class TextBoxAlign { TOP = 0, BOTTOM = 1, MIDDLE = 2 };
enum class BalanceHintType { FIRST_EARN = 0 };

class OnboardingStep : public engine::MonoBehaviour {
public:
    static constexpr float kRetrySeconds = 5;
    static constexpr int kHighlightOrder = 1000;

    std::string id;
    std::string instruction;
    engine::Ref<engine::GameObject> target;
    engine::Ref<OnboardingStep> nextStep;
    TextBoxAlign textBoxAlign = TextBoxAlign::TOP;
    engine::UIEvent<> onStart;
    engine::UIEvent<> onComplete;
    bool isActive = false;
    bool canvasExisted = false;
    int previousSortingOrder = 0;
    engine::Ref<engine::Canvas> highlightCanvas;
    engine::Ref<engine::GraphicRaycaster> addedRaycaster;

    virtual bool CanStart() { return true; }
    virtual bool CanComplete() { return true; }
    virtual void Complete();
    virtual void SetActive();
    bool IsCompleted() const;
    std::string CompletedKey() const { return "KorrinSDK.onboarding." + id + ".completed"; }
};

class ClickOnboardingStep : public OnboardingStep {
public:
    engine::Ref<engine::Button> targetButton;
    void SetActive() override;
    void Complete() override;
};

class TimedOnboardingStep : public OnboardingStep {
public:
    float shownTime = 3;
    void SetActive() override;
};

class PlatformOnboarding : public engine::MonoBehaviour {
public:
    static constexpr const char* kDoneKey = "KorrinSDK.onboarding.doneMandatory";
    static constexpr float kStartDelaySeconds = 5;

    // Item 0 when the signed-in panel is hidden, item 1 when it is shown.
    std::vector<engine::Ref<OnboardingStep>> mandatory;

    void TryStartOnboarding();

protected:
    void Awake() override;
    void OnDestroy() override;
};

struct TovelTextAlign {
    TextBoxAlign alignment = TextBoxAlign::TOP;
    engine::Ref<engine::Text> textBox;
    engine::Ref<engine::GameObject> setup;
    engine::Ref<engine::Animator> anim;

    void Show() const;
    void Idle() const;
    void Hide() const;
};

class OnboardingMascotBubble : public PlatformPanel {
public:
    static inline engine::Ref<OnboardingMascotBubble> instance;

    std::vector<TovelTextAlign> alignments;
    int current = -1;  // index of the layout shown last

    // `step` is read at once and not kept.
    void Show(const OnboardingStep& step);
    using PlatformPanel::Show;

protected:
    void Awake() override;
};

class BalanceOnboardingHint : public engine::MonoBehaviour {
public:
    std::string id;
    engine::Ref<engine::GameObject> target;
    int shownTime = 5;
    BalanceHintType onboardingType = BalanceHintType::FIRST_EARN;
    double lastBalance = -1;

    std::string ShownKey() const { return "KorrinSDK.onboardingShown." + id; }
    void Hide();

protected:
    void Awake() override;
    void OnDestroy() override;
};

FOUNDATION_RECORD_LIST_TRAITS(TovelTextAlign);

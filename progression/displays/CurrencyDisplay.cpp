/*
 * Shows one wallet stack's amount in the texts found below the component. Awake gathers the texts,
 * Start finds the stack at once or when the local player is ready, and Initialise then takes the
 * first value and measures the texts. From there instant mode is driven by the stack's change
 * event, while the counting modes poll the stack in Update and move the shown value towards it.
 */
#include "progression/displays/CurrencyDisplay.h"

#include <algorithm>
#include <cmath>

#include "characters/character/CharacterBase.h"
#include "engine/diag/Debug.h"
#include "engine/text/TextFormat.h"
#include "engine/time/Time.h"
#include "foundation/audio/SimpleSoundManager.h"

ENGINE_REGISTER(CurrencyDisplay, "CurrencyDisplay", engine::MonoBehaviour) {
    type.Field("currency", &CurrencyDisplay::currency)
        .Field("useLocalPlayer", &CurrencyDisplay::useLocalPlayer)
        .Field("owner", &CurrencyDisplay::owner)
        .Field("numberBehaviour", &CurrencyDisplay::numberBehaviour)
        .Field("countSpeed", &CurrencyDisplay::countSpeed)
        .Field("decimalPlaces", &CurrencyDisplay::decimalPlaces)
        .Field("useSymbol", &CurrencyDisplay::useSymbol)
        .Field("scaleFactor", &CurrencyDisplay::scaleFactor)
        .Field("scaleAnimationTime", &CurrencyDisplay::scaleAnimationTime);
}

void CurrencyDisplay::Awake() {
    texts.clear();
    for (engine::Text* text : GetComponentsInChildren<engine::Text>(false)) texts.emplace_back(text);
    punch.reset();
}

void CurrencyDisplay::Start() {
    if (useLocalPlayer) {
        // The player may become ready after this display is gone, so the callback holds a checked
        // reference instead of a bare pointer.
        engine::Ref<CurrencyDisplay> self(this);
        PlayerCharacterBase::WhenLocalPlayerReady([self] {
            if (self) self->BindToLocalPlayer();
        });
    } else if (!owner) {
        engine::Debug::LogError("Currency display is missing 'owner'", this);
    } else {
        stack = currency.GetStackIn(owner.get());
        Initialise();
    }
}

void CurrencyDisplay::BindToLocalPlayer() {
    stack = currency.GetPlayerStack();
    Initialise();
}

void CurrencyDisplay::Initialise() {
    // A currency the wallet lacks leaves the display as it is.
    if (!stack) return;
    // Only instant mode listens for changes; a counting mode reads the amount each frame and needs
    // no event.
    if (numberBehaviour == NumberBehaviour::INSTANT)
        subscription_ = stack->onChanged.Subscribe(this, [this] { OnStackChanged(); });
    shownValue = stack->Amount();
    currentWhole = static_cast<int>(shownValue);
    textSizes.clear();
    for (const engine::Ref<engine::Text>& text : texts) {
        if (!text) continue;
        const engine::Vector3 size = text->transform()->localScale();
        // The enlarged size is derived from the authored scale: at scale 1 and factor 1.2 a punch
        // starts from 1.2 and shrinks towards 1.
        textSizes.push_back(FontData{text, size * scaleFactor, size});
    }
    Refresh();
}

void CurrencyDisplay::OnStackChanged() {
    if (!stack) return;
    shownValue = stack->Amount();
    Refresh();
}

void CurrencyDisplay::Refresh() {
    // The plain form shows no decimals, whereas the symbol form follows the currency's own decimal
    // setting.
    const std::string shown =
        useSymbol ? currency.FormatAmount(shownValue) : engine::Format(shownValue, "N0");
    for (const engine::Ref<engine::Text>& text : texts)
        if (text) text->set_text(shown);
}

void CurrencyDisplay::Update() {
    if (!stack || numberBehaviour == NumberBehaviour::INSTANT) return;
    const double actual = stack->Amount();
    // The step is the share of the remaining gap closed this frame. At 0.02 s and speed 5 it is
    // 0.1, so a count from 0 to 100 shows 10, then 19. On a long frame the share can pass 1, and
    // the min and max below stop the value at the real amount.
    const double step = static_cast<double>(engine::Time::deltaTime()) * countSpeed;
    if (shownValue < actual) {
        if (CountsUp())
            shownValue = std::min(shownValue + (actual - shownValue) * step, actual);
        else
            shownValue = actual;
    }
    // Counting up never passes the real amount, so this branch can't undo the one above in the
    // same frame.
    if (shownValue > actual) {
        if (CountsDown())
            shownValue = std::max(shownValue - (shownValue - actual) * step, actual);
        else
            shownValue = actual;
    }
    currentWhole = static_cast<int>(shownValue);
    if (currentWhole != lastWhole) {
        lastWhole = currentWhole;
        // A running punch is stopped first, otherwise two routines would write different scales to
        // the same texts.
        if (punch) StopCoroutine(punch);
        punch = StartCoroutine(Punch());
    }
    if (shownValue != lastRefreshedValue) {
        lastRefreshedValue = shownValue;
        // The sound marks the arrival at the real amount, not each step of the count. A direction
        // that doesn't count jumps straight there and sounds at once.
        if (shownValue == actual)
            if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayCoinNoise();
        Refresh();
    }
}

engine::Routine CurrencyDisplay::Punch() {
    // Starts at the enlarged size and eases back in a straight line: with 1.2, 1 and 0.4 s, the
    // scale after 0.1 s is 1.15. A time of 0 skips the loop, so the division never sees zero.
    for (float t = 0; t < scaleAnimationTime; t += engine::Time::deltaTime()) {
        const float p = std::clamp(t / scaleAnimationTime, 0.0f, 1.0f);
        for (const FontData& font : textSizes)
            if (font.text)
                font.text->transform()->set_localScale(font.targetSize +
                                                       (font.defaultSize - font.targetSize) * p);
        co_yield nullptr;
    }
}

// The stack is shared and can outlive the display, while the callback captures this object, so the
// subscription has to end here. The condition mirrors the one in Initialise, so the mode must not
// change in between.
void CurrencyDisplay::OnDestroy() {
    if (numberBehaviour == NumberBehaviour::INSTANT && stack) stack->onChanged.Unsubscribe(subscription_);
}

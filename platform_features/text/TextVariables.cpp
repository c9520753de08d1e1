/*
 * Expands templates from one static map shared by all instances and rewrites the bound fields on
 * one static event. A cached User record goes through TakeCachedUser to PushUserVariables, which
 * sets the variables and raises the event; each bound object then runs Refresh, which expands its
 * template into its field. SetVariable alone rewrites nothing until the event is raised.
 */
#include "platform_features/text/TextVariables.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/net/PlatformApiClient.h"

std::string FloorText(double value) {
    const double whole = std::floor(static_cast<double>(static_cast<float>(value)));
    if (std::isnan(whole)) return "0";
    // The limit lies just under 2^63 (about 9.22e18), so the cast stays in range; an infinite
    // value gives 9200000000000000000.
    constexpr double kLimit = 9.2e18;
    return std::to_string(static_cast<long long>(std::clamp(whole, -kLimit, kLimit)));
}

TextVariables::TextVariables(std::string text, std::string markerCharacter, engine::Text* field)
    : templateText(std::move(text)) {
    marker = std::move(markerCharacter);
    if (field) {
        target = field;
        subscription_ = onVariablesChanged.Subscribe([this] { Refresh(); });
        subscribed_ = true;
    }
}

TextVariables::~TextVariables() {
    StopListening();
}

void TextVariables::StopListening() {
    if (!subscribed_) return;
    onVariablesChanged.Unsubscribe(subscription_);
    subscribed_ = false;
}

void TextVariables::SetVariable(const std::string& name, const std::string& value) {
    variables[name] = value;
}

// Text gathers in pending, and each marker decides what it was. With marker "#" and x = 1, both
// "A#x#B" and "A#y#x#B" give "A1B": y is unknown, so its closing marker opens x. A name left open
// at the end is dropped.
std::string TextVariables::ToString() const {
    if (marker.empty() || templateText.find(marker) == std::string::npos) return templateText;
    std::string pending;
    std::string result;
    bool insideName = false;
    for (std::size_t i = 0; i < templateText.size();) {
        if (templateText.compare(i, marker.size(), marker) != 0) {
            pending += templateText[i++];
            continue;
        }
        i += marker.size();
        if (!insideName) {
            result += pending;
            pending.clear();
            insideName = true;
            continue;
        }
        auto value = variables.find(pending);
        pending.clear();
        if (value != variables.end()) {
            result += value->second;
            insideName = false;
        }
        // An unknown name is dropped and this marker opens the next name.
    }
    if (!insideName) result += pending;
    return result;
}

void TextVariables::Refresh() {
    if (engine::Text* field = target.get()) {
        field->set_text(ToString());
    } else {
        StopListening();
    }
}

void TextVariables::ResetProcessState() {
    variables.clear();
    marker = "#";
    onVariablesChanged.Clear();
    TextVariableBinding::listening = false;
}

TextVariableBinding::TextVariableBinding(std::string text, engine::Text* field)
    : TextVariables(std::move(text), kMarker, field) {
    if (!listening) {
        KorrinSDK::PlatformApiClient::onCachedResponse.Subscribe(&TakeCachedUser);
        listening = true;
    }
    Refresh();
}

// The subscription stays until the next raise, when Refresh finds no target and ends it.
void TextVariableBinding::Unbind() {
    target = nullptr;
}

void TextVariableBinding::TakeCachedUser(const std::any& record) {
    // The pointer form of any_cast gives null for a record of another type, which is then skipped.
    if (const auto* user = std::any_cast<KorrinSDK::Data::User>(&record)) PushUserVariables(*user);
}

void TextVariableBinding::PushUserVariables(const KorrinSDK::Data::User& user) {
    SetVariable("user.email", user.email);
    SetVariable("user.name", user.name);
    SetVariable("user.balance", FloorText(user.balance));
    onVariablesChanged.Raise();
}

namespace {
ENGINE_RUN_RESET([] { TextVariables::ResetProcessState(); });
}  // namespace

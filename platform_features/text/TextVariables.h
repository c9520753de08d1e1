// TextVariables: text templates with named variables written into text fields. A name stands
// between two markers ("Hello #user.name#!"); only names held in `variables` are put in, each
// value as plain text (values are never read as templates), and an unknown name vanishes with the
// text after it up to the next marker. A bound object rewrites its field whenever
// onVariablesChanged is raised.
// TextVariableBinding: the binding the platform screens use (marker "å"); the first binding starts
// listening to the REST client's response cache, and every User record that passes sets
// "user.name", "user.email" and "user.balance" and rewrites every bound field. Main thread.
#pragma once

#include <any>
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace KorrinSDK::Data {
struct User;
}

// The text of the largest integer not above the value taken in single precision, plain digits
// ("1234" for 1234.9); values past the 64-bit range read as their nearest end.
std::string FloorText(double value);

class TextVariables {
public:
    static inline std::map<std::string, std::string> variables;
    static inline std::string marker = "#";  // one character, as UTF-8
    static inline engine::Event<> onVariablesChanged;

    std::string templateText;
    engine::Ref<engine::Text> target;

    // Sets the (static) marker; with a target, follows onVariablesChanged.
    TextVariables(std::string templateText, std::string markerCharacter, engine::Text* target);
    virtual ~TextVariables();
    TextVariables(const TextVariables&) = delete;
    TextVariables& operator=(const TextVariables&) = delete;

    static void SetVariable(const std::string& name, const std::string& value);
    // The template with its variables put in.
    virtual std::string ToString() const;
    // Writes ToString into the target; without one, stops following the changes.
    virtual void Refresh();

    // Start-of-process state.
    static void ResetProcessState();

protected:
    void StopListening();
    engine::SubscriptionId subscription_ = 0;
    bool subscribed_ = false;
};

class TextVariableBinding : public TextVariables {
public:
    static constexpr const char* kMarker = "\xC3\xA5";  // å
    static inline bool listening = false;

    // Binds and writes the expanded text at once.
    TextVariableBinding(std::string templateText, engine::Text* target);
    // Forgets the target: the field keeps its last text and is no longer rewritten.
    void Unbind();

    static void TakeCachedUser(const std::any& record);
    static void PushUserVariables(const KorrinSDK::Data::User& user);
};

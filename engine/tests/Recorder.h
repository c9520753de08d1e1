// Test helpers: behaviours that write every callback they receive to one shared journal as
// "<object>.<Callback>", and can run an action registered for a "<object>.<Callback>" key (set
// before the object exists, so Awake can act too).
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine::testing {

struct Journal {
    std::vector<std::string> entries;
    std::map<std::string, std::function<void()>> actions;
    bool recordFrames = true;  // FixedUpdate / Update / LateUpdate entries

    static Journal& Get() {
        static Journal journal;
        return journal;
    }
    void Reset() { *this = Journal{}; }
    void Note(const std::string& entry) {
        entries.push_back(entry);
        if (auto it = actions.find(entry); it != actions.end()) {
            auto action = it->second;  // the action may replace itself
            action();
        }
    }
    // Entries since the last Take.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

class Recorder : public MonoBehaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { NoteFrame("FixedUpdate"); }
    void Update() override { NoteFrame("Update"); }
    void LateUpdate() override { NoteFrame("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* callback) { Journal::Get().Note(name() + "." + callback); }
    void NoteFrame(const char* callback) {
        if (Journal::Get().recordFrames) Note(callback);
    }
};

// A new active root object with a Recorder.
inline Recorder* MakeRecorder(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    return go->AddComponent<Recorder>();
}

}  // namespace engine::testing

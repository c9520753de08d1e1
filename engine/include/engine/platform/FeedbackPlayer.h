// FeedbackPlayer: plays an authored sequence of game-feel feedbacks (screen shakes, camera moves,
// flashes, haptics, scale punches, ...) on request. Headless, each feedback's plays are recorded
// with their times; haptic feedbacks also play their preset on HapticPatterns. A feedback plays
// once, or 1 + repeatCount times, or until stopped, its delay between repeats apart (start to
// start); it can be switched off and on and re-timed while the sequence runs. Driven each frame after Update
// on scaled time (or unscaled); owned by its object.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/HapticPatterns.h"

namespace engine {

enum class FeedbackKind { ScreenShake, Camera, Flash, Haptic, Scale, Position, Sound, Particles, Other };

struct Feedback {
    std::string label;
    FeedbackKind kind = FeedbackKind::Other;
    bool active = true;
    float delayBetweenRepeats = 0;  // seconds from the start of one play to the next
    float duration = 0.2f;          // seconds one play lasts
    int repeatCount = 0;            // plays after the first
    bool repeatForever = false;
    float intensity = 1;
    HapticPatterns::PresetType hapticPreset = HapticPatterns::PresetType::LightImpact;  // for Haptic
};

struct FeedbackRecord {
    enum class Event { Play, Stop };
    Event event = Event::Play;
    std::string label;  // "" for the player's own Stop
    FeedbackKind kind = FeedbackKind::Other;
    float time = 0;          // the player's clock (scaled, or unscaled) when it happened
    float sequenceTime = 0;  // seconds since PlayFeedbacks
    float duration = 0;
    float intensity = 0;
    int repeatIndex = 0;  // 0 for the first play of a feedback
};

class FeedbackPlayer : public Behaviour {
public:
    std::vector<Feedback>& feedbacks() { return feedbacks_; }
    const std::vector<Feedback>& feedbacks() const { return feedbacks_; }
    void set_feedbacks(std::vector<Feedback> list);
    bool useUnscaledTime() const { return useUnscaledTime_; }
    void set_useUnscaledTime(bool on) { useUnscaledTime_ = on; }

    // The first feedback with that label, or nullptr. The pointer stays valid until the list
    // itself is replaced.
    Feedback* GetFeedbackWithLabel(std::string_view label);

    // Starts the sequence from its beginning (active feedbacks play their first time at once).
    // Nothing happens while the player is disabled or its object inactive.
    void PlayFeedbacks();
    void StopFeedbacks();
    bool IsPlaying() const { return playing_; }

    const std::vector<FeedbackRecord>& played() const { return records_; }
    void ClearRecords() { records_.clear(); }

    // Engine-internal: moves the sequence on by `deltaTime` seconds.
    void Tick(double deltaTime);

protected:
    void OnAttached() override;
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    struct Progress {
        int plays = 0;
        double nextAt = 0;
        double lastStart = 0;
    };
    void Run(double stepStart);
    void Record(FeedbackRecord::Event event, const Feedback* f, int repeatIndex);

    std::vector<Feedback> feedbacks_;
    bool useUnscaledTime_ = false;
    bool playing_ = false;
    double clock_ = 0;
    std::vector<Progress> progress_;
    std::vector<FeedbackRecord> records_;
};

void to_json(nlohmann::ordered_json& j, const Feedback& f);
void from_json(const nlohmann::ordered_json& j, Feedback& f);
void to_json(nlohmann::ordered_json& j, FeedbackKind k);
void from_json(const nlohmann::ordered_json& j, FeedbackKind& k);

}  // namespace engine

// Feedback sequences: each feedback keeps its count of plays and the time of its next one. A play
// that falls due within a step is placed at its due time, so repeats keep their period exactly;
// one that was held back (switched off, or re-timed shorter) plays at the step and counts its
// period from there, so nothing is caught up in a burst.
#include "engine/platform/FeedbackPlayer.h"

#include <algorithm>

#include "anim/RuntimeSupport.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

class FeedbackSystem final : public EngineSystem {
public:
    int order() const override { return 400; }
    void OnUpdate() override {
        const double scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
        players.ForEach([&](FeedbackPlayer* p) { p->Tick(p->useUnscaledTime() ? unscaled : scaled); });
    }
    runtime::ActiveList<FeedbackPlayer> players;
};

FeedbackSystem& System() {
    static FeedbackSystem system;
    return system;
}

const runtime::EnumNames<FeedbackKind> kKinds{{{FeedbackKind::ScreenShake, "ScreenShake"},
                                               {FeedbackKind::Camera, "Camera"},
                                               {FeedbackKind::Flash, "Flash"},
                                               {FeedbackKind::Haptic, "Haptic"},
                                               {FeedbackKind::Scale, "Scale"},
                                               {FeedbackKind::Position, "Position"},
                                               {FeedbackKind::Sound, "Sound"},
                                               {FeedbackKind::Particles, "Particles"},
                                               {FeedbackKind::Other, "Other"}}};

}  // namespace

void FeedbackPlayer::set_feedbacks(std::vector<Feedback> list) {
    feedbacks_ = std::move(list);
    progress_.assign(feedbacks_.size(), Progress{});
}

Feedback* FeedbackPlayer::GetFeedbackWithLabel(std::string_view label) {
    for (auto& f : feedbacks_)
        if (f.label == label) return &f;
    return nullptr;
}

void FeedbackPlayer::Record(FeedbackRecord::Event event, const Feedback* f, int repeatIndex) {
    FeedbackRecord r;
    r.event = event;
    if (f) {
        r.label = f->label;
        r.kind = f->kind;
        r.duration = f->duration;
        r.intensity = f->intensity;
    }
    r.time = useUnscaledTime_ ? Time::unscaledTime() : Time::time();
    r.sequenceTime = static_cast<float>(clock_);
    r.repeatIndex = repeatIndex;
    records_.push_back(std::move(r));
}

void FeedbackPlayer::PlayFeedbacks() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    clock_ = 0;
    progress_.assign(feedbacks_.size(), Progress{});
    Run(0);
}

void FeedbackPlayer::StopFeedbacks() {
    if (!playing_) return;
    playing_ = false;
    Record(FeedbackRecord::Event::Stop, nullptr, 0);
}

void FeedbackPlayer::Tick(double deltaTime) {
    if (!playing_ || !(deltaTime >= 0)) return;
    const double stepStart = clock_;
    clock_ += deltaTime;
    Run(stepStart);
}

void FeedbackPlayer::Run(double stepStart) {
    // Feedbacks added to the list since the sequence started join it from their first play.
    if (progress_.size() != feedbacks_.size())
        progress_.resize(feedbacks_.size(), Progress{0, clock_, clock_});
    bool anyLeft = false;
    for (size_t i = 0; i < feedbacks_.size(); ++i) {
        const Feedback& f = feedbacks_[i];
        Progress& p = progress_[i];
        const int total = 1 + std::max(0, f.repeatCount);
        if (f.active && (f.repeatForever || p.plays < total) && clock_ >= p.nextAt) {
            const double at = p.nextAt >= stepStart ? p.nextAt : clock_;
            const double saved = clock_;
            clock_ = at;
            Record(FeedbackRecord::Event::Play, &f, p.plays);
            clock_ = saved;
            if (f.kind == FeedbackKind::Haptic) HapticPatterns::PlayPreset(f.hapticPreset);
            ++p.plays;
            p.lastStart = at;
            p.nextAt = at + std::max(0.0f, f.delayBetweenRepeats);
        }
        // A finite feedback is through once its last play (or, switched off, its current one) has
        // run its duration; one that repeats forever keeps the sequence going even while off.
        const bool noMore = p.plays >= total || !f.active;
        const bool finished =
            !f.repeatForever &&
            ((p.plays == 0 && !f.active) || (noMore && clock_ >= p.lastStart + std::max(0.0f, f.duration)));
        if (!finished) anyLeft = true;
    }
    if (!anyLeft) playing_ = false;
}

void FeedbackPlayer::OnAttached() {
    Engine::AddSystem(&System());
}

void FeedbackPlayer::OnComponentEnabledChanged(bool enabled) {
    if (enabled) {
        System().players.Add(this);
    } else {
        System().players.Remove(this);
        StopFeedbacks();
    }
}

void FeedbackPlayer::OnBeforeDestroy() {
    System().players.Remove(this);
}

ENGINE_ENUM_JSON(FeedbackKind, kKinds)

namespace {
using runtime::Key;
const auto kFeedbackForm = runtime::Form<Feedback>(
    "a feedback", Key("label", &Feedback::label), Key("kind", &Feedback::kind),
    Key("active", &Feedback::active), Key("delayBetweenRepeats", &Feedback::delayBetweenRepeats),
    Key("duration", &Feedback::duration), Key("repeatCount", &Feedback::repeatCount),
    Key("repeatForever", &Feedback::repeatForever), Key("intensity", &Feedback::intensity),
    Key("hapticPreset", &Feedback::hapticPreset));
}  // namespace

ENGINE_FORM_JSON(Feedback, kFeedbackForm)

}  // namespace engine

ENGINE_REGISTER(engine::FeedbackPlayer, "Engine.FeedbackPlayer", engine::Behaviour) {
    using engine::FeedbackPlayer;
    using engine::runtime::PropertyField;
    type.fields.push_back(PropertyField<FeedbackPlayer, std::vector<engine::Feedback>>(
        "feedbacks", +[](const FeedbackPlayer* p) { return p->feedbacks(); },
        &FeedbackPlayer::set_feedbacks));
    type.fields.push_back(PropertyField<FeedbackPlayer, bool>(
        "useUnscaledTime", &FeedbackPlayer::useUnscaledTime, &FeedbackPlayer::set_useUnscaledTime));
}

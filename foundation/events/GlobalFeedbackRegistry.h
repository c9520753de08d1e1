// GlobalFeedbackRegistry: the scene's shared game-feel feedback players by kind, so that any
// character can play the shared damage feedback. DamageFeedback plays a feedback player whenever
// its character takes damage. Scene components; the registry that woke last is the instance.
// Main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/FeedbackPlayer.h"

class CharacterBase;

class GlobalFeedbackRegistry : public engine::MonoBehaviour {
public:
    enum class Type { DAMAGE = 0 };

    struct GlobalFeedback {
        Type type = Type::DAMAGE;
        engine::Ref<engine::FeedbackPlayer> player;
    };

    void Awake() override { instance = this; }
    // The first entry of that kind in the instance's list; none without a registry or an entry.
    static engine::FeedbackPlayer* GetPlayer(Type type);

    static inline engine::Ref<GlobalFeedbackRegistry> instance;
    std::vector<GlobalFeedback> globalFeedbacks;
};

class DamageFeedback : public engine::MonoBehaviour {
public:
    void Start() override;
    void OnDestroy() override;

    engine::Ref<CharacterBase> character;
    engine::Ref<engine::FeedbackPlayer> feedbacks;

private:
    engine::SubscriptionId subscription_ = 0;
};

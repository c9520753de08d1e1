// Pieces the screen tests share: an engine fixture (or another fixture built on one) with clean
// sound and haptic records, the
// animator controller every screen is authored with ("Idle", then "Show" and "Hide" clips that end
// with their end events), screens built in code, and a sound manager whose clips are named after
// their ids so the audio timeline shows what played.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/ui/UIPanel.h"

inline constexpr float kScreenFrame = 0.1f;
inline constexpr float kShowSeconds = 0.5f;

template <class Base = engine::testing::EngineFixture>
class ScreenFixtureOf : public Base {
protected:
    static engine::AnimatorController* PanelController() {
        auto* controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
        layer.defaultState = "Idle";
        layer.AddState("Idle", engine::AnimationClip{"idle", 1, true, {}});
        layer.AddState("Show",
                       engine::AnimationClip{
                           "show", kShowSeconds, false, {{kShowSeconds, "OnShowAnimationFinished", {}}}});
        layer.AddState("Hide",
                       engine::AnimationClip{
                           "hide", kShowSeconds, false, {{kShowSeconds, "OnHideAnimationFinished", {}}}});
        return controller;
    }

    // A screen object carrying the panel component T and (unless told otherwise) the screen
    // animator; its panel is the child "Panel". It wakes when `configure` has run.
    template <class T = UIPanel, class Configure>
    static T* MakeScreen(const std::string& name, Configure configure, bool animated = true) {
        engine::GameObject* screen = engine::GameObject::Create(name);
        screen->SetActive(false);
        engine::GameObject* panel = engine::GameObject::Create(name + "Panel");
        panel->transform()->SetParent(screen->transform());
        if (animated)
            screen->AddComponent<engine::Animator>()->set_runtimeAnimatorController(PanelController());
        T* component = screen->AddComponent<T>();
        component->panel = panel;
        configure(component);
        screen->SetActive(true);
        return component;
    }
    template <class T = UIPanel>
    static T* MakeScreen(const std::string& name) {
        return MakeScreen<T>(name, [](T*) {});
    }

    // Clips named after their ids; one clip per entry.
    static SimpleSoundManager* MakeSoundManager(const std::vector<std::pair<std::string, std::string>>& table,
                                                const std::string& musicClip = "theme") {
        engine::GameObject* host = engine::GameObject::Create("Sounds");
        host->SetActive(false);
        auto* manager = host->AddComponent<SimpleSoundManager>();
        manager->generalSoundSource = host->AddComponent<engine::AudioSource>();
        manager->backgroundMusicSoundSource = host->AddComponent<engine::AudioSource>();
        manager->backgroundMusicSoundSource->set_loop(true);
        manager->generalSoundSource->set_playOnAwake(false);
        manager->backgroundMusicSoundSource->set_playOnAwake(false);
        manager->bgMusic = Clip(musicClip);
        for (const auto& [id, clip] : table) manager->sounds.push_back({id, Clip(clip)});
        host->SetActive(true);
        return manager;
    }
    static engine::AudioClip* Clip(const std::string& name) {
        return engine::AudioClip::Create(name, 250, 1, 1000);
    }
    static int OneShots(const std::string& clip) {
        return engine::AudioTimeline::Count(engine::AudioEventKind::OneShot, clip);
    }

    static void Frames(int count) { Base::Step(count, kScreenFrame); }
    // Enough frames for a show or hide clip to reach its end event.
    static void FinishClip() { Frames(8); }
};

using ScreenFixture = ScreenFixtureOf<>;

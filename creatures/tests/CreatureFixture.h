// What the creature tests share: an engine that has run one frame (whose start leaves clean
// records of the stand-in services and static events), creature definitions made in code, a squad
// manager holding them, a local player with a formation, and a helper template.
#pragma once

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "ads/core/AdsManager.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadFormation.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/storage/Resources.h"
#include "engine/platform/HapticPatterns.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "platform_client/scores/ScoreReporter.h"
#include "platform_client/settings/KorrinSettings.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/economy/Wallet.h"

namespace creatures_test {

inline constexpr float kFrame = 0.25f;

class CreatureFixture : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Step(1, kFrame);
    }

    static const GlimmoraSettings& Settings() { return *GlimmoraSettings::instance(); }

    static Animal* MakeAnimal(const std::string& id) {
        Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
        animal->type = id;
        animal->set_name(id);
        return animal;
    }

    struct SlotSpec {
        std::string id;
        bool unlocked = true;
        int videos = 0;
    };

    // A squad manager (not spawning at start unless asked) over the given creatures and slots,
    // with a health table beside it.
    static SquadManager* MakeSquad(const std::vector<Animal*>& animals, const std::vector<SlotSpec>& slots,
                                   AICharacter* helperTemplate = nullptr, bool spawnAtStart = false) {
        engine::GameObject* host = engine::GameObject::Create("SquadManager");
        host->SetActive(false);
        host->AddComponent<AnimalHealthDatabase>();
        auto* squad = host->AddComponent<SquadManager>();
        for (Animal* animal : animals) squad->list.push_back(animal);
        for (const SlotSpec& spec : slots) {
            SlotData slot;
            slot.id = spec.id;
            slot.unlockedByDefault = spec.unlocked;
            slot.RVsRequired = spec.videos;
            squad->animalSlotData.push_back(slot);
        }
        squad->aiCharacterPrefab = helperTemplate;
        squad->spawnSquad = spawnAtStart;
        host->SetActive(true);
        return squad;
    }

    // An inactive helper body with its own health; `slots` formation points around the player.
    static AICharacter* MakeHelperTemplate() {
        engine::GameObject* body = engine::GameObject::Create("Helper");
        body->SetActive(false);
        body->AddComponent<HealthComponent>();
        body->AddComponent<engine::CharacterController>();
        body->AddComponent<SquadFollower>();
        auto* helper = body->AddComponent<AICharacter>();
        helper->useCurrencyInventoryModule = false;
        helper->type = "helper";
        return helper;
    }

    // A helper body following the leader, showing the creature `animalId` when given.
    static SquadFollower* MakeFollower(const std::string& name, SquadFormation* leader, const std::string& animalId = "") {
        engine::GameObject* body = engine::GameObject::Create(name);
        body->SetActive(false);
        body->AddComponent<HealthComponent>();
        body->AddComponent<engine::CharacterController>();
        auto* follower = body->AddComponent<SquadFollower>();
        auto* helper = body->AddComponent<AICharacter>();
        helper->useCurrencyInventoryModule = false;
        helper->type = "helper";
        if (!animalId.empty()) helper->currentAnimal = AnimalReference(animalId);
        body->SetActive(true);
        follower->assignedLeader = leader;
        return follower;
    }

    // A screen object with its panel child, woken.
    template <class T>
    static T* MakePanel(const std::string& name) {
        engine::GameObject* screen = engine::GameObject::Create(name);
        engine::GameObject* panel = engine::GameObject::Create(name + "Panel");
        panel->transform()->SetParent(screen->transform());
        screen->SetActive(false);
        T* component = screen->AddComponent<T>();
        component->panel = panel;
        screen->SetActive(true);
        return component;
    }

    template <class T>
    static T* MakeWidget(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }

    // With a wallet, a money registry is made beside it; the money is `money`.
    static PlayerCharacter* MakePlayer(int formationSlots, bool withWallet = false, double money = 0) {
        if (withWallet) {
            auto* currencies = engine::GameObject::Create("Currencies")->AddComponent<CurrencyDatabase>();
            currencies->list.push_back(engine::Resources::Load<Currency>("currencies/money"));
        }
        engine::GameObject* body = engine::GameObject::Create("Player");
        body->SetActive(false);
        body->AddComponent<HealthComponent>();
        auto* formation = body->AddComponent<SquadFormation>();
        auto* player = body->AddComponent<PlayerCharacter>();
        player->useCurrencyInventoryModule = withWallet;
        player->type = "player";
        player->squad = formation;
        SquadFormation::Formation shape;
        for (int i = 0; i < formationSlots; ++i) {
            engine::GameObject* point = engine::GameObject::Create("Slot" + std::to_string(i));
            point->transform()->SetParent(body->transform(), false);
            point->transform()->set_localPosition({static_cast<float>(i + 1), 0, -1});
            Slot slot;
            slot.transform = point->transform();
            shape.slots.push_back(slot);
        }
        formation->formations.push_back(shape);
        body->SetActive(true);
        if (withWallet && money > 0) player->currencies->money->Add(money, true, true);
        return player;
    }

    // Knocked out the way a fight does it, after a frame in which a new body starts (a helper
    // hears its damage from its start on).
    static void KnockOut(CharacterBase* character) {
        Step(1, kFrame);
        character->Health->TakeDamage(1e9, nullptr, DamageType::DEFAULT);
    }

    static double Money() {
        PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
        return player && player->currencies && player->currencies->money ? player->currencies->money->Amount() : -1;
    }

    // Score events in the order they were posted: with no platform to answer in tests, every post
    // waits in the reporter's queue (a queued event is never a back-log one).
    static std::vector<std::string> SentScores() {
        std::vector<std::string> names;
        for (const auto& score : KorrinSDK::ScoreReporter::eventCache.scoreEventCaches) names.push_back(score.name);
        return names;
    }
};

}  // namespace creatures_test

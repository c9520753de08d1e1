/*
 * Runs a treasure from the timed roll to the collected chest. A TreasureChestTemplate waking in a
 * scene hands its model to the settings asset and starts the roll timer; each roll posts to the
 * platform, and a reply that allows a chest leads to SpawnChest. That makes a short-lived spawner,
 * which copies the template, adds the chest component by type name and sizes its collider. From
 * then on the chest runs by itself: its expiry timer removes it, and collecting it opens the chest
 * screen, while ClaimTreasureChest fetches the prizes. The template has to be in the settings
 * before a roll is answered, or nothing is placed.
 */
#include "platform_features/treasure/TreasureSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Resources.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/panels/RemoteFlags.h"
#include "platform_features/treasure/TreasureScreens.h"
#include "world/triggers/WorldTriggers.h"

using engine::Debug;
using engine::Vector3;
using KorrinSDK::KorrinSettings;
using KorrinSDK::Data::TreasureRewardsList;

namespace {

bool DebugMode() { return KorrinSettings::IsDebugMode(); }

// The centre of what the renderer draws, in its own space: its mesh's box when it has one.
Vector3 LocalCenter(engine::Renderer* renderer, const engine::Bounds& world) {
    if (auto* filter = renderer->GetComponent<engine::MeshFilter>())
        if (engine::Mesh* mesh = filter->sharedMesh()) return mesh->bounds().center();
    // Reached when there is no mesh filter or no mesh in it, as with a skinned model. The world
    // box is then the one to go by, so its centre is brought back into the renderer's space, while
    // a mesh's own bounds are in that space already.
    return renderer->transform()->InverseTransformPoint(world.center());
}

// The order of Locations() decides between several active ones. The test is activeInHierarchy, so
// a location under a switched-off parent is passed over too; null when none is left.
SpawnerLocation* FirstActiveLocation() {
    for (const auto& location : SpawnerLocation::Locations())
        if (location && location->gameObject()->activeInHierarchy()) return location.get();
    return nullptr;
}

}  // namespace

// ---- TreasureSpawner ------------------------------------------------------------------------------

void TreasureSpawner::Spawn(const engine::GameObject* chestTemplate, const std::string& chestKind) {
    // The location and the template are both checked before anything is instantiated, so a refused
    // placing leaves no half-made chest in the scene.
    SpawnerLocation* location = FirstActiveLocation();
    if (!location) {
        if (DebugMode()) Debug::LogError("Could not find place to spawn chest");
        return;
    }
    if (!chestTemplate) {
        Debug::LogError("Treasure spawned with no chest template assigned: check the treasure settings' set-up");
        return;
    }
    engine::GameObject* chest = engine::Object::Instantiate(chestTemplate);
    chest->transform()->SetParent(location->transform(), true);
    // Zeroed after the parenting, because the local position is measured from the location once
    // that is the parent.
    chest->transform()->set_localPosition(Vector3::zero);
    chest->SetActive(true);  // templates are kept inactive in the scenes

    // The component is made from its registered type name. SpawnChest has checked that name; with
    // another caller, a name that is no chest kind leaves this null, and the expiry and the event
    // at the end are skipped.
    auto* added = dynamic_cast<PlatformTreasureChest*>(chest->AddComponent(chestKind));
    spawnedChest = added;
    // Kept for FrozenTreasureSpawner, which freezes it after this method returns; null when the
    // template has no rigid body.
    spawnedBody = chest->GetComponent<engine::Rigidbody>();

    const std::vector<engine::Renderer*> renderers = chest->GetComponentsInChildren<engine::Renderer>(true);
    Debug::Log("got renderers: " + std::to_string(renderers.size()));
    if (renderers.empty()) return;

    Vector3 size = Vector3::zero;
    Vector3 center = Vector3::zero;
    for (engine::Renderer* renderer : renderers) {
        const engine::Bounds world = renderer->bounds();
        const Vector3 rendererSize = world.extents() * 2.0f;
        Debug::Log("min is: " + std::to_string(rendererSize.magnitude()) + " current is " +
                   std::to_string(size.magnitude()));
        // Sizes are compared by the length of their diagonal, not by volume or by one side, and
        // the boxes are not merged: of a 1 x 1 x 1 part (about 1.73) and a 0.2 x 3 x 0.2 part
        // (about 3.01) the second gives the collider its size. Extents are half sizes, hence the
        // doubling above. Of two equal ones the first stays.
        if (rendererSize.magnitude() > size.magnitude()) {
            size = rendererSize;
            center = LocalCenter(renderer, world);
        }
    }
    engine::BoxCollider* box = chest->GetComponent<engine::BoxCollider>();
    if (!box) {
        Debug::LogError("The treasure chest template has no box collider to size");
    } else {
        box->set_size(size);
        box->set_center(center);
        spawnedCollider = box;
    }
    // Comes after the collider is sized, because TriggerPlatformChest::StartExpiry enlarges the
    // size it finds there; sizing afterwards would undo that. The event is raised last, so its
    // listeners get a chest that is sized and has its expiry running.
    if (added) {
        added->StartExpiry();
        PlatformTreasureChest::onChestPlaced.Raise(added);
    }
}

void FrozenTreasureSpawner::Spawn(const engine::GameObject* chestTemplate, const std::string& chestKind) {
    // The base has to run first, since it sets spawnedBody. When it places nothing, the body of a
    // fresh spawner is still null and there is nothing to freeze.
    TreasureSpawner::Spawn(chestTemplate, chestKind);
    if (spawnedBody) spawnedBody->set_constraints(engine::RigidbodyConstraints::FreezeAll);
}

// ---- Chests -------------------------------------------------------------------------------------

void PlatformTreasureChest::StartExpiry() {
    // The timer can outlast the chest, for instance when its scene is unloaded first, so the
    // callback holds a Ref and tests it instead of using a bare pointer. The delay is read here,
    // so a later change of treasurePendingTime does not move an expiry already scheduled.
    engine::Ref<PlatformTreasureChest> self(this);
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->Despawn();
        },
        TreasureSettings::treasurePendingTime);
}

void PlatformTreasureChest::Collect() {
    if (collected) return;
    // Set before the screen opens and the event is raised, so that a player walking in and out of
    // the trigger, or tapping again, neither reopens the screen nor reports the chest twice. The
    // event goes out even when there is no screen.
    collected = true;
    if (TreasureChestScreen::instance) TreasureChestScreen::instance->Show(false);
    else Debug::LogError("Treasure chest collected, but no chest screen is there to open");
    onChestCollected.Raise(this);
}

void PlatformTreasureChest::Despawn() {
    if (gameObject()) engine::Object::Destroy(gameObject());
}

void TriggerPlatformChest::StartExpiry() {
    // Multiplies whatever size is there, so a box of 2 x 1 x 1 becomes 3 x 1.5 x 1.5 and a second
    // call would grow it again. Call it once per chest, after sizing.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->set_size(box->size() * 1.5f);
    PlatformTreasureChest::StartExpiry();
}

void TriggerPlatformChest::OnTriggerEnter(engine::Collider*) { Collect(); }

void TapPlatformChest::OnPointerDown(engine::PointerEventData&) { Collect(); }

void TreasureChestTemplate::Awake() {
    TreasureSettings* settings = TreasureSettings::Instance();
    if (!settings) return;
    // Each waking template replaces the one before, so chests are copied from the island woken
    // last. The timer start is guarded instead: StartTreasureRolls cancels the pending roll, so
    // without the flag each new island would begin the first wait again. With no settings asset
    // the flag stays false, and a later template can still start the rolls.
    settings->treasureTemplate = chestTemplate;
    if (!rollsStarted) {
        rollsStarted = true;
        settings->StartTreasureRolls();
    }
}

namespace {
// The flag is static and outlives the scenes, so it has to be cleared for a new run; left true, it
// would keep the next run from starting its rolls.
ENGINE_RUN_RESET([] { TreasureChestTemplate::rollsStarted = false; });
}  // namespace

// ---- TreasureSettings ---------------------------------------------------------------------------

TreasureSettings* TreasureSettings::Instance() {
    auto* settings = engine::Resources::Load<TreasureSettings>(kResourcePath);
    if (!settings) {
        Debug::LogError(
            "No Scriptable Object Settings Found in PlaykorrinSDK/Resources/KorrinSDK/TreasureSettings please create "
            "one via right click > PlayKorrinSDK > Settings");
    }
    return settings;
}

void TreasureSettings::StartTreasureRolls() {
    if (DebugMode()) Debug::Log("Treasure settings init");
    // Cancelling first leaves one chain of rolls however often this is called. With the default
    // times the rolls fall at about 60, 360 and 660 seconds.
    DelayedInvoker::Cancel(kRollId);
    engine::Ref<TreasureSettings> self(this);
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->RollAndReschedule();
        },
        timeUntilFirstRequest, kRollId);
}

void TreasureSettings::RollAndReschedule() {
    // The task is not awaited: the next roll is scheduled whatever the reply turns out to be, so a
    // failed request does not break the chain.
    CheckCanGetTreasure();
    // A delay of 0 would send one roll straight after another. The replacement is stored in the
    // static field, so it holds for later rolls as well.
    if (treasreRollTime == 0) treasreRollTime = 500;
    engine::Ref<TreasureSettings> self(this);
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->RollAndReschedule();
        },
        treasreRollTime, kRollId);
}

engine::Task<void> TreasureSettings::CheckCanGetTreasure() {
    engine::Ref<TreasureSettings> self(this);
    engine::Json body = {{"gameId", KorrinSettings::GetGameId()}};
    auto result = co_await KorrinSDK::PlatformApiClient::DoPost<engine::Json>("treasure", std::move(body), true,
                                                                              false, false);
    // The asset may have gone while the request was under way, so members are not used until this
    // test has passed.
    if (!self) co_return;
    const engine::Json reply = result.record.value_or(engine::Json());
    if (DebugMode()) Debug::Log("got treasure response: " + reply.dump());
    if (!result.success) co_return;
    const auto msg = reply.is_object() ? reply.find("msg") : reply.end();
    // The type tests come first because reading a non-string msg as a string would throw. Of the
    // successful replies, just the exact kNoPrizes text counts as no win; one with another msg, or
    // with none, places a chest. Setting the remote flag to "true" lets a chest appear even
    // without a prize.
    if (reply.is_object() && msg != reply.end() && msg->is_string() && msg->get<std::string>() == kNoPrizes) {
        if (PlatformRemoteFlags::Read("ALLOW_NO_TREASURE").second != "true") co_return;
    }
    self->SpawnChest();
}

void TreasureSettings::SpawnChest() {
    // The spawner kind is a behaviour: a short-lived holder object carries the fresh instance.
    engine::GameObject* holder = engine::GameObject::Create("TreasureSpawner");
    auto* spawner = dynamic_cast<TreasureSpawner*>(holder->AddComponent(treasureSpawner.lastSelectedScriptName));
    const std::string& chestKind = treasureCollectType.lastSelectedScriptName;
    // The chest kind is checked before the spawner runs, so an unknown name cannot leave a bare
    // copy of the template standing in the scene.
    const engine::TypeInfo* chestType = engine::TypeRegistry::Find(chestKind);
    if (!spawner || !chestType || !chestType->IsA("PlatformTreasureChest")) {
        Debug::LogError("Treasure chest not placed: the spawner or chest kind of the treasure settings is unknown");
    } else {
        spawner->Spawn(treasureTemplate.get(), chestKind);
    }
    // Reached on both paths, so the holder does not pile up from roll to roll. The chest survives
    // it because its parent is the location, not the holder.
    engine::Object::DestroyImmediate(holder);
}

engine::Task<std::optional<TreasureRewardsList>> TreasureSettings::ClaimTreasureChest() {
    PlatformScreenEvents::onClaimStarted.Raise("treasure chest");
    auto result = co_await KorrinSDK::PlatformApiClient::DoGet<TreasureRewardsList>("treasure", true, false, true);
    PlatformScreenEvents::onClaimAnswered.Raise("treasure chest", result.code);
    if (DebugMode()) {
        // A prize code is redeemable like a gift card: the record is written with it masked.
        const std::string record =
            result.record ? KorrinSDK::LogMasker::Mask(engine::Json(*result.record).dump()) : std::string("null");
        Debug::Log(std::string("got treasure, success: ") + (result.success ? "True" : "False") +
                   " response: " + record);
        if (result.success) Debug::Log(std::string("success: ") + (result.record ? "True" : "False"));
    }
    // A failed request and a successful one without a record both give the caller nullopt. No
    // member is used after the wait, so this coroutine needs no Ref to itself.
    if (!result.success) co_return std::nullopt;
    co_return result.record;
}

ENGINE_REGISTER(TreasureSpawner, "TreasureSpawner", engine::MonoBehaviour) {
    type.Field("spawnedBody", &TreasureSpawner::spawnedBody)
        .Field("spawnedCollider", &TreasureSpawner::spawnedCollider)
        .Field("spawnedChest", &TreasureSpawner::spawnedChest);
}
ENGINE_REGISTER(BasicTreasureSpawner, "BasicTreasureSpawner", TreasureSpawner) {}
ENGINE_REGISTER(FrozenTreasureSpawner, "FrozenTreasureSpawner", TreasureSpawner) {}
// SpawnChest finds chest kinds by these names and tests them against "PlatformTreasureChest", so a
// new kind has to be registered with this class among its bases to be accepted.
ENGINE_REGISTER(PlatformTreasureChest, "PlatformTreasureChest", engine::MonoBehaviour) {
    type.Field("collected", &PlatformTreasureChest::collected);
}
ENGINE_REGISTER(TriggerPlatformChest, "TriggerPlatformChest", PlatformTreasureChest) {}
ENGINE_REGISTER(TapPlatformChest, "TapPlatformChest", PlatformTreasureChest) {}
ENGINE_REGISTER(TreasureChestTemplate, "TreasureChestTemplate", engine::MonoBehaviour) {
    type.Field("chestTemplate", &TreasureChestTemplate::chestTemplate);
}
ENGINE_REGISTER(TreasureSettings, "KorrinSDK.TreasureSettings", engine::ScriptableObject) {
    type.Field("treasureTemplate", &TreasureSettings::treasureTemplate)
        .Field("timeUntilFirstRequest", &TreasureSettings::timeUntilFirstRequest)
        .Field("treasureSpawner", &TreasureSettings::treasureSpawner)
        .Field("treasureCollectType", &TreasureSettings::treasureCollectType)
        .Field("devButton", &TreasureSettings::devButton)
        .Field("test", &TreasureSettings::test);
}

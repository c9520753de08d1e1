/*
 * Gathers the JSON states of the registered components into one record, and hands each stored
 * member back to the component whose save name matches its key. SaveToJson and LoadFromJson do
 * that mapping, while Save and Load carry the record as text to and from SaveStore. Components
 * have to be registered before Load runs, since a member that no live component claims is passed
 * over silently.
 */
#include "characters/entity/SaveableEntity.h"

#include <exception>

#include "characters/combat/HealthComponent.h"
#include "foundation/save/SaveStore.h"
#include "platform_client/util/JsonParseHelper.h"

ENGINE_REGISTER(SaveableEntity, "SaveableEntity", Vanto::Core::BaseBehaviourType) {
    type.Field("useAutomaticType", &SaveableEntity::useAutomaticType);
}

ENGINE_REGISTER(DamageableEntity, "DamageableEntity", SaveableEntity) {
    type.Field("baseHealth", &DamageableEntity::baseHealth)
        .Field("damageNumberColor", &DamageableEntity::damageNumberColor);
}

namespace {
constexpr const char* kRecordKey = "saveData";
}

void SaveableEntity::Register(ICharacterComponent* component, engine::Component* asComponent) {
    // The two vectors grow together: the Ref at an index tells whether the raw pointer at the same
    // index may still be used.
    components_.push_back(component);
    alive_.emplace_back(asComponent);
}

template <class Fn>
void SaveableEntity::ForEachLive(Fn&& fn) {
    // A component registered while walking waits for the next walk.
    const size_t count = components_.size();
    // Walking by index stays valid when a callback registers a component and the vectors
    // reallocate.
    for (size_t i = 0; i < count; ++i) {
        if (!alive_[i]) continue;
        if (auto* json = dynamic_cast<IJsonSaveable*>(components_[i])) fn(*components_[i], *json);
    }
}

engine::Json SaveableEntity::SaveToJson() {
    engine::Json record = engine::Json::object();
    ForEachLive([&](ICharacterComponent& component, IJsonSaveable& json) {
        engine::Json state = json.SaveToJson();
        // A component with nothing to store leaves no member, so the default empty object never
        // reaches the record.
        if (!state.is_null() && !state.empty()) record[component.GetSaveName()] = std::move(state);
    });
    return record;
}

void SaveableEntity::LoadFromJson(const engine::Json& node) {
    if (!node.is_object()) {
        engine::Debug::LogError("Saved record of '" + type + "' is not a JSON object; it was ignored", this);
        return;
    }
    for (const auto& [key, value] : node.items()) {
        bool claimed = false;
        ForEachLive([&](ICharacterComponent& component, IJsonSaveable& json) {
            if (claimed || component.GetSaveName() != key) return;
            claimed = true;
            // A state that throws costs only its own member; the remaining keys still load.
            try {
                json.LoadFromJson(value);
            } catch (const std::exception& e) {
                engine::Debug::LogError(
                    "Saved state '" + key + "' of '" + type + "' could not be loaded: " + e.what(), this);
            }
        });
    }
}

void SaveableEntity::Save() {
    const std::string text = SaveToJson().dump();
    if (text.size() > 2) SaveStore::Set(type, kRecordKey, text);
}

void SaveableEntity::Load() {
    engine::Json record;
    try {
        const std::string text = SaveStore::Get<std::string>(type, kRecordKey, "");
        if (text.empty()) return;
        record = KorrinSDK::JsonParseHelper::Parse(text);
    } catch (const std::exception& e) {
        engine::Debug::LogError(
            "Saved record of '" + type + "' is corrupt; it starts from its defaults (" + e.what() + ")",
            this);
        return;
    }
    LoadFromJson(record);
}

void DamageableEntity::Awake() {
    // Load reaches only registered components, so health has to be registered first or its saved
    // state would be skipped.
    Health = GetModule<HealthComponent>(Health);
    Load();
}

bool DamageableEntity::IsDead() const {
    return Health && Health->health == 0;
}

/*
 * Turns the save record into JSON and back. Writing goes from the record down through its nested
 * entries and adds the time of the call. Reading checks the outer shapes, fills absent fields with
 * defaults and returns a complete record or throws. It does not merge duplicates or refuse empty
 * ids; the import checks ids later. Coin totals read from JSON pass through ClampCoins, as does
 * the live wallet amount in the save sync.
 */
#include "platform_client/save/PlayerSaveData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/time/DateTime.h"

namespace KorrinSDK {

engine::Json IslandSegment::ToJson() const {
    return engine::Json{{"id", id}, {"coinsLeft", coinsLeft}};
}

engine::Json IslandProgress::ToJson() const {
    // Created as an array up front, so an island without segments is written with an empty list.
    engine::Json list = engine::Json::array();
    for (const IslandSegment& segment : segments) list.push_back(segment.ToJson());
    return engine::Json{{"island", island}, {"progress", progress}, {"segments", std::move(list)}};
}

engine::Json Glimmora::ToJson() const {
    return engine::Json{{"type", type}, {"level", level}};
}

engine::Json Treasure::ToJson() const {
    return engine::Json{{"id", id}};
}

// Drops the fraction and limits the range: 12.9 gives 12, -3 gives 0 and 3000000000 gives
// 2147483647. The limits are tested before the cast because converting an out-of-range double to
// an integer is undefined. NaN needs its own test, as it fails every comparison.
int32_t PlayerSaveData::ClampCoins(double amount) {
    if (std::isnan(amount) || amount <= 0) return 0;
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return amount >= kMax ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(amount);
}

std::string PlayerSaveData::TimeStampNow() {
    // The literal 'Z' marks UTC and holds only because the time comes from UtcNow.
    return engine::DateTime::UtcNow().ToString("yyyy-MM-dd'T'HH:mm:ss'Z'");
}

engine::Json PlayerSaveData::ToJson() const {
    auto array = [](const auto& items, auto write) {
        engine::Json list = engine::Json::array();
        for (const auto& item : items) list.push_back(write(item));
        return list;
    };
    engine::Json json;
    json["coins"] = coins;
    json["currentRank"] = currentRank;
    json["ownPassportpKey"] = ownPassportpKey;
    json["chosenCharacter"] = chosenCharacter;
    json["islands"] = array(islands, [](const IslandProgress& e) { return e.ToJson(); });
    json["collectedGlimmora"] = array(collectedGlimmora, [](const Glimmora& e) { return e.ToJson(); });
    json["hats"] = array(hats, [](const Hat& e) { return engine::Json{{"id", e.id}}; });
    json["eggs"] = array(eggs, [](const Egg& e) { return engine::Json{{"id", e.id}}; });
    json["treasures"] = array(treasures, [](const Treasure& e) { return e.ToJson(); });
    // Taken at the time of writing and not from a field, so two calls on the same record can
    // differ here.
    json["timeStamp"] = TimeStampNow();
    return json;
}

PlayerSaveData PlayerSaveData::FromJson(const engine::Json& json) {
    if (!json.is_object()) throw std::invalid_argument("a platform save record is a JSON object");
    // An absent key reads as an empty list, while a present value of another type throws. The node
    // is returned by value, which keeps it alive for the loop that walks it and lets the temporary
    // empty array be used.
    auto list = [&json](const char* key) {
        const engine::Json& node = json.contains(key) ? json.at(key) : engine::Json::array();
        if (!node.is_array()) throw std::invalid_argument(std::string("\"") + key + "\" is not an array");
        return node;
    };
    auto text = [](const engine::Json& node, const char* key) { return node.value(key, std::string()); };
    PlayerSaveData record;
    // Checked as a raw node and read as a double, so a total beyond 32 bits is clamped rather than
    // converted to a wrong number.
    const engine::Json coins = json.value("coins", engine::Json(0));
    if (!coins.is_number()) throw std::invalid_argument("\"coins\" is not a number");
    record.coins = ClampCoins(coins.get<double>());
    record.currentRank = json.value("currentRank", 0);
    record.ownPassportpKey = text(json, "ownPassportpKey");
    record.chosenCharacter = text(json, "chosenCharacter");
    for (const auto& node : list("islands")) {
        IslandProgress island{text(node, "island"), node.value("progress", 0.0f), {}};
        const engine::Json segments = node.value("segments", engine::Json::array());
        if (!segments.is_array()) throw std::invalid_argument("\"segments\" is not an array");
        // An absent "coinsLeft" counts as 100, the same default as in IslandSegment, so the gate
        // reads as not yet paid down.
        for (const auto& segment : segments) island.segments.push_back({text(segment, "id"), segment.value("coinsLeft", 100.0f)});
        record.islands.push_back(std::move(island));
    }
    for (const auto& node : list("collectedGlimmora")) record.collectedGlimmora.push_back({text(node, "type"), node.value("level", 0)});
    for (const auto& node : list("hats")) record.hats.push_back({text(node, "id")});
    for (const auto& node : list("eggs")) record.eggs.push_back({text(node, "id")});
    for (const auto& node : list("treasures")) record.treasures.push_back({text(node, "id")});
    return record;
}

}  // namespace KorrinSDK

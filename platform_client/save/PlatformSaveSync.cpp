/*
 * Edits a platform save record from game events and restores a saved record into the game. The
 * updates from setCoins to AddTreasure take one path: fetch the record, stop with false when it or
 * the needed game data is absent, edit it through an Apply function, then move the whole record
 * into UpdateSaveData. The Apply functions touch nothing but the record passed in. ImportSaveData
 * goes the other way: it checks the record and the game first, and only then lets Restore clear
 * and rewrite the stored settings.
 */
#include "platform_client/save/PlatformSaveSync.h"

#include <algorithm>

#include "engine/async/Async.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_client/save/SaveSyncGame.h"
#include "platform_client/util/LogMasker.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {
namespace {

// Linear search for the first entry whose member Key equals value; Key is a pointer to member such
// as &Hat::id, so one helper serves all the lists. The iterator must not be used after a push_back
// to the same list.
template <class List, class Key>
auto FindBy(List& list, Key key, const std::string& value) {
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.*key == value; });
}

// A text that goes into a stored key.
bool IsKeyPart(const std::string& text) {
    return !text.empty();
}

}  // namespace

engine::Task<std::optional<PlayerSaveData>> PlatformSaveSync::GetSaveData() {
    co_return PlayerSaveData{};
}

engine::Task<bool> PlatformSaveSync::UpdateSaveData(PlayerSaveData /*record*/) {
    co_return false;
}

// The rank only rises: with 7 in the record, a new rank of 5 leaves 7.
void PlatformSaveSync::ApplyRank(PlayerSaveData& record, int32_t newRank) {
    if (newRank > record.currentRank) record.currentRank = newRank;
}

// The latest level replaces the recorded one, even when it is lower. Creatures in the record that
// are not in tamed stay as they are.
void PlatformSaveSync::ApplyCreatures(PlayerSaveData& record, const std::vector<Glimmora>& tamed) {
    for (const Glimmora& creature : tamed) {
        auto it = FindBy(record.collectedGlimmora, &Glimmora::type, creature.type);
        if (it != record.collectedGlimmora.end()) {
            it->level = creature.level;
        } else {
            record.collectedGlimmora.push_back(creature);
        }
    }
}

// Hats are added and never removed. An id that appears twice in unlocked is stored once, because
// the second search already sees the first addition.
void PlatformSaveSync::ApplyHats(PlayerSaveData& record, const std::vector<std::string>& unlocked) {
    for (const std::string& id : unlocked) {
        if (FindBy(record.hats, &Hat::id, id) == record.hats.end()) record.hats.push_back({id});
    }
}

// Progress is overwritten, not raised to a maximum, and the segments of a known island are kept.
// An unknown island starts without segments.
void PlatformSaveSync::ApplyIslandProgress(PlayerSaveData& record, const std::string& island, float progress) {
    auto it = FindBy(record.islands, &IslandProgress::island, island);
    if (it != record.islands.end()) {
        it->progress = progress;
    } else {
        record.islands.push_back({island, progress, {}});
    }
}

// Leaves the progress of a known island alone and updates at most one gate segment. For a recorded
// segment "3" with 100 coins left, a gate {"3", 40} sets 40; a gate with a new id is appended.
// Without a gate, a known island stays unchanged and an unknown one is added with progress 0.
void PlatformSaveSync::ApplyIsland(PlayerSaveData& record, const std::string& island,
                                   const std::optional<GateSegment>& gate) {
    auto it = FindBy(record.islands, &IslandProgress::island, island);
    if (it == record.islands.end()) {
        IslandProgress entry{island, 0, {}};
        if (gate) entry.segments.push_back({gate->id, gate->coinsLeft});
        record.islands.push_back(std::move(entry));
        return;
    }
    if (!gate) return;
    auto segment = FindBy(it->segments, &IslandSegment::id, gate->id);
    if (segment != it->segments.end()) {
        segment->coinsLeft = gate->coinsLeft;
    } else {
        it->segments.push_back({gate->id, gate->coinsLeft});
    }
}

// The first entry of an id wins; a later egg with the same id is ignored.
void PlatformSaveSync::ApplyEggs(PlayerSaveData& record, const std::vector<Egg>& eggs) {
    for (const Egg& egg : eggs) {
        if (FindBy(record.eggs, &Egg::id, egg.id) == record.eggs.end()) record.eggs.push_back(egg);
    }
}

void PlatformSaveSync::ApplyTreasure(PlayerSaveData& record, const std::string& id) {
    if (FindBy(record.treasures, &Treasure::id, id) == record.treasures.end()) record.treasures.push_back({id});
}

engine::Task<bool> PlatformSaveSync::setCoins() {
    auto record = co_await GetSaveData();
    // Read after the fetch has finished, so the amount is the one held at that moment and not the
    // one from before the wait.
    std::optional<double> money = SaveSyncGame::Current().MoneyAmount();
    if (!record || !money) co_return false;
    record->coins = PlayerSaveData::ClampCoins(*money);
    co_return co_await UpdateSaveData(std::move(*record));
}

engine::Task<bool> PlatformSaveSync::setRank(int32_t newRank) {
    auto record = co_await GetSaveData();
    if (!record) co_return false;
    ApplyRank(*record, newRank);
    co_return co_await UpdateSaveData(std::move(*record));
}

engine::Task<bool> PlatformSaveSync::updateGlimmora() {
    auto record = co_await GetSaveData();
    auto creatures = SaveSyncGame::Current().Creatures();
    if (!record || !creatures) co_return false;
    std::vector<Glimmora> tamed;
    for (const auto& creature : *creatures) {
        // Creatures() also reports untamed kinds, and these must not enter the record as
        // collected.
        if (creature.tamed) tamed.push_back({creature.type, creature.level});
    }
    ApplyCreatures(*record, tamed);
    co_return co_await UpdateSaveData(std::move(*record));
}

engine::Task<bool> PlatformSaveSync::UpdateHats() {
    auto record = co_await GetSaveData();
    auto hats = SaveSyncGame::Current().UnlockedHats();
    if (!record || !hats) co_return false;
    ApplyHats(*record, *hats);
    co_return co_await UpdateSaveData(std::move(*record));
}

// The island name is taken by value because the coroutine uses it after a wait, when a caller's
// string might be gone.
engine::Task<bool> PlatformSaveSync::UpdateIslandProgress(std::string island, float progress) {
    auto record = co_await GetSaveData();
    if (!record) co_return false;
    ApplyIslandProgress(*record, island, progress);
    co_return co_await UpdateSaveData(std::move(*record));
}

engine::Task<bool> PlatformSaveSync::UpdateIslands(std::string island, float /*cost*/, std::optional<GateSegment> gate) {
    auto record = co_await GetSaveData();
    if (!record) co_return false;
    ApplyIsland(*record, island, gate);
    co_return co_await UpdateSaveData(std::move(*record));
}

engine::Task<bool> PlatformSaveSync::UpdateEggs(std::vector<Egg> eggs) {
    auto record = co_await GetSaveData();
    if (!record) co_return false;
    ApplyEggs(*record, eggs);
    co_return co_await UpdateSaveData(std::move(*record));
}

engine::Task<bool> PlatformSaveSync::AddTreasure(std::string id) {
    auto record = co_await GetSaveData();
    if (!record) co_return false;
    ApplyTreasure(*record, id);
    co_return co_await UpdateSaveData(std::move(*record));
}

engine::Task<bool> PlatformSaveSync::SetCharacter(std::string /*id*/) {
    co_return true;
}

engine::Task<bool> PlatformSaveSync::ImportSaveData() {
    auto fetched = co_await GetSaveData();
    if (!fetched || !currentSaveData) co_return false;
    // The fetch above only decides whether the import goes on; the values come from
    // currentSaveData. They are copied because the static can be reset or replaced during the
    // delay below, and the checks and Restore must see the same record.
    const PlayerSaveData record = *currentSaveData;
    KorrinLog::Info("got save data: \nglimmora: " + std::to_string(record.collectedGlimmora.size()) +
                    " \nislands: " + std::to_string(record.islands.size()) + " ");

    // Everything is checked before anything is changed: a record or game that cannot be restored
    // leaves every stored setting (the sign-in tokens among them) in place.
    std::string missing;
    if (!SaveSyncGame::Current().CanImport(missing)) {
        KorrinLog::Error("the saved game cannot be imported: " + missing + " is missing");
        co_return false;
    }
    for (const IslandProgress& island : record.islands) {
        // The island name and segment ids become parts of settings keys in UnlockIsland, so one
        // empty text refuses the whole import. An island without segments passes.
        bool segmentsValid = std::all_of(island.segments.begin(), island.segments.end(),
                                         [](const IslandSegment& s) { return IsKeyPart(s.id); });
        if (!IsKeyPart(island.island) || !segmentsValid) {
            KorrinLog::Error("the saved game cannot be imported: an island entry has no valid name or segment id");
            co_return false;
        }
    }
    // An empty id would produce keys such as ".purchased" or "egg..finished" that belong to no
    // item. Creature types are not checked here, since they are not used to build a key.
    auto validIds = [](const auto& list) {
        return std::all_of(list.begin(), list.end(), [](const auto& entry) { return IsKeyPart(entry.id); });
    };
    if (!validIds(record.hats) || !validIds(record.eggs) || !validIds(record.treasures)) {
        KorrinLog::Error("the saved game cannot be imported: a hat, egg or treasure entry has no valid id");
        co_return false;
    }

    co_await engine::Delay(0.5);
    try {
        // Restore begins by deleting every setting, so its writes have to count as one change. A
        // standard exception thrown inside is logged and turned into false instead of leaving the
        // coroutine.
        engine::PlayerPrefs::RunAtomically([&] { Restore(record); });
    } catch (const std::exception& error) {
        KorrinLog::Error("the saved game could not be imported; the stored settings are as they were");
        KorrinLog::Exception(error);
        co_return false;
    }
    co_return true;
}

// DeleteAll has to come first, or it would erase what the later steps write. An empty wallet
// address is skipped, so none is set. The record's rank is handed over as the total of tamed
// animals. Rank follows the taming loop and money comes last, so the record's figures are the
// final ones set here.
void PlatformSaveSync::Restore(const PlayerSaveData& record) {
    SaveSyncGame& game = SaveSyncGame::Current();
    engine::PlayerPrefs::DeleteAll();
    game.CompleteAllMissionObjectives();
    game.SkipOnboarding();
    if (!record.ownPassportpKey.empty()) WalletLogin::SetWalletAddress(record.ownPassportpKey);
    for (const Glimmora& creature : record.collectedGlimmora) game.TameCreature(creature.type, creature.level);
    game.SetTotalAnimalsTamed(record.currentRank);
    for (const IslandProgress& island : record.islands) game.UnlockIsland(island);
    for (const Hat& hat : record.hats) game.UnlockHat(hat.id);
    for (const Egg& egg : record.eggs) game.FinishEgg(egg.id);
    for (const Treasure& treasure : record.treasures) game.CollectTreasure(treasure.id);
    game.SetMoney(record.coins);
}

// The constant exists for its initializer, which registers the reset; a new run then does not
// import the record of the run before it.
const bool PlatformSaveSync::kRunReset = engine::AddRunReset([] { currentSaveData.reset(); });

}  // namespace KorrinSDK

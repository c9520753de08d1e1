// GameEventLog: the story of a run, one line per game event as it happens, each prefixed by the
// frame it happened in ("[  120] island loaded: GrassLand"). It listens to the game's static
// events (scenes, the capture panel and fighter choice, transitions, the duel, taming, the squad,
// the platform's connectivity, the platform screens shown and their claims), to the requests the
// platform client sends (score events and their answers), and looks once a frame at what has no
// event of its own (achievement counters, mission progress, the player's coins, the stored score
// queue, the tester panel of development builds). Lines are printed as they come (unless muted)
// and kept for tests. Main thread; attached for the life of one engine run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

class Achievement;
class Animal;

class GameEventLog : public engine::EngineSystem {
public:
    GameEventLog();
    ~GameEventLog() override;
    GameEventLog(const GameEventLog&) = delete;
    GameEventLog& operator=(const GameEventLog&) = delete;

    // Subscribes to the events; call after the engine started (its start clears game events).
    // `frame` tells the current frame number for the line prefix.
    void Attach(std::function<long()> frame);
    // Unsubscribes everything; idempotent.
    void Detach();
    bool attached() const { return attached_; }

    // Lines are written to stdout as they come unless muted (tests).
    void set_echo(bool echo) { echo_ = echo; }
    // Adds a line of the host's own ("saved").
    void Note(const std::string& text);

    // Every line so far, with its frame prefix.
    const std::vector<std::string>& lines() const { return lines_; }
    // The lines without their frame prefix.
    std::vector<std::string> texts() const;
    void Clear();

    // Looks at counters, coins and the score queue after each frame's updates.
    int order() const override { return 1000; }
    void OnLateUpdate() override;

    // How the story writes an amount (whole numbers without a fraction, others to one decimal) and
    // a creature (its type, else its object's name; "(none)" for none), for the story classes too.
    static std::string Amount(double value);
    static std::string CreatureName(const Animal* animal);
    // An achievement by the title a player reads; its id when it has none.
    static std::string AchievementName(const Achievement& achievement);

    static constexpr const char* kOfflineLine = "player platform not reachable: playing offline";
    static constexpr const char* kOnlineLine = "player platform reachable";

private:
    struct Subscriptions;

    void Add(const std::string& text);
    void TellDuel(bool won);
    // The subscriptions of each area, made by Attach.
    void WatchScenes();
    void WatchDuel();
    void WatchSquadEvents();
    void WatchPlatform();
    void WatchPlatformScreens();
    void WatchScoreRequests();
    void WatchAchievements();
    void WatchSquad();
    void WatchMissions();
    void WatchCoins();
    void WatchScoreQueue();
    void WatchTesterPanel();

    std::function<long()> frame_;
    std::unique_ptr<Subscriptions> subscriptions_;
    std::vector<std::string> lines_;
    bool echo_ = true;
    bool attached_ = false;
    bool offlineSaid_ = false;
    bool online_ = false;
    bool signedInSaid_ = false;
    // Last seen achievement counters by achievement id (first sight records silently).
    std::map<std::string, float> achievementValues_;
    // The achievement list and the stored settings' change count they were last read at: counters
    // live in the stored settings, so they are read again only after a change there.
    const void* achievementsOf_ = nullptr;
    std::size_t achievementsListed_ = 0;
    uint64_t achievementsReadAt_ = 0;
    // Last seen progress of the active missions by quest id (first sight records silently).
    std::map<std::string, double> missionProgress_;
    // The coin stack watched for payments, and its subscription.
    std::weak_ptr<void> coinStack_;
    std::function<void()> unwatchCoins_;
    std::size_t queuedScores_ = 0;
    bool scoreQueueRead_ = false;
    std::string lastSquad_;  // the squad as last told
    bool squadChanged_ = false;
    bool testerPanelShown_ = false;
    std::weak_ptr<void> testerPanel_;  // the tester panel's service once found
};

// The plain baseline of the game benchmarks: an island's per-frame work on plain arrays (helpers
// steering to their slots, wild creatures wandering, chasing and striking, producers and tiles
// counting down, the heads-up screen's texts) and a plain virtual call over as many objects as a
// frame has behaviours, each doing what the game's frame does for the same counts.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Vector.h"

namespace bench {

using engine::Vector3;

constexpr int kSquad = 5;
constexpr float kFrame = 1.0f / 60;
constexpr float kCircle = 10;     // the player's walk around the origin
constexpr float kField = 20;      // wild creatures start within this radius of the origin
constexpr float kSpeed = 3.5f;    // a navigation agent's default speed
constexpr float kAggro = 8;
constexpr float kLeash = 10;      // a wild creature's maxDistance
constexpr float kReach = 1.5f;    // its weapon's attack distance
constexpr float kSwing = 0.5f;    // the weapon's delay after an attack
constexpr float kWander = 4;      // how far from home a wandering creature strolls
constexpr int kTimers = 12;       // producers and tiles

inline Vector3 PlayerAt(long frame) {
    const float angle = static_cast<float>(frame) * 0.01f;
    return {std::cos(angle) * kCircle, 0, std::sin(angle) * kCircle};
}

inline Vector3 WildHome(int i, int count) {
    // A sunflower spread: even density over the field whatever the count.
    const float r = kField * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
    const float angle = 2.3999632f * static_cast<float>(i);
    return {r * std::cos(angle), 0, r * std::sin(angle)};
}

// What a run did: metres its wild creatures walked, how many of them took a target at some point,
// and the hits they dealt.
struct Work {
    double walked = 0;
    int targeted = 0;
    long hits = 0;
};

// The per-frame work of such an island on plain arrays: helpers steer to their slots behind the
// player; each wild creature strolls to a new point near home every few seconds, and while the
// player is within its aggro radius takes a squad creature as its target, chases it on its leash
// and strikes it on the weapon's rhythm; producers and tiles count down and restart, and the
// heads-up screen formats its amounts.
struct PlainIsland {
    struct Wild {
        Vector3 home, at, stroll;
        float wanderLeft = 0, wanderInterval = 0, cooldown = 0;
        int target = -1;
        bool everTargeted = false;
    };

    explicit PlainIsland(int wildCount) : helpers(kSquad), offsets(kSquad), wild(static_cast<size_t>(wildCount)), timers(kTimers) {
        for (int i = 0; i < kSquad; ++i) offsets[i] = {static_cast<float>(i) - 2, 0, -1.5f};
        engine::Random::InitState(7);
        for (int i = 0; i < wildCount; ++i) {
            Wild& w = wild[static_cast<size_t>(i)];
            w.home = w.at = w.stroll = WildHome(i, wildCount);
            w.wanderInterval = w.wanderLeft = static_cast<float>(engine::Random::Range(3, 7));
        }
        for (int i = 0; i < kTimers; ++i) timers[i] = 1.0f + static_cast<float>(i);
    }

    static float Walk(Vector3& at, Vector3 goal, float stopAt, float step) {
        const Vector3 to = goal - at;
        const float distance = to.magnitude();
        if (distance <= stopAt) return 0;
        const float move = std::min(step, distance - stopAt);
        at = at + to / distance * move;
        return move;
    }

    void Step(long frame) {
        const Vector3 player = PlayerAt(frame);
        const float step = kSpeed * kFrame;
        for (int i = 0; i < kSquad; ++i) Walk(helpers[i], player + offsets[i], 0, step);
        for (Wild& w : wild) {
            w.cooldown -= kFrame;
            if ((player - w.at).sqrMagnitude() < kAggro * kAggro) {
                if (w.target < 0) {
                    w.target = engine::Random::Range(0, kSquad);
                    w.everTargeted = true;
                }
                const Vector3 goal = helpers[static_cast<size_t>(w.target)];
                Vector3 leashed = goal - w.home;
                if (leashed.magnitude() > kLeash) leashed = leashed.normalized() * kLeash;
                work.walked += Walk(w.at, w.home + leashed, kReach, step);
                if (w.cooldown <= 0 && (goal - w.at).magnitude() <= kReach + 0.1f) {
                    ++work.hits;
                    w.cooldown = kSwing;
                }
                continue;
            }
            w.target = -1;
            w.wanderLeft -= kFrame;
            if (w.wanderLeft <= 0) {
                w.wanderLeft = w.wanderInterval;
                w.stroll = w.home + Vector3(engine::Random::Range(-kWander, kWander), 0, engine::Random::Range(-kWander, kWander));
            }
            work.walked += Walk(w.at, w.stroll, 0, step);
        }
        for (int i = 0; i < kTimers; ++i) {
            timers[i] -= kFrame;
            if (timers[i] <= 0) {
                timers[i] += 1.0f + static_cast<float>(i);
                ++produced;
            }
        }
        std::snprintf(hud, sizeof hud, "%d coins  %d gems  %ld", produced * 10, produced, frame);
        benchmark::DoNotOptimize(helpers.data());
        benchmark::DoNotOptimize(wild.data());
        benchmark::DoNotOptimize(hud);
    }

    std::vector<Vector3> helpers, offsets;
    std::vector<Wild> wild;
    std::vector<float> timers;
    int produced = 0;
    char hud[64] = {};
    Work work;
};

// A plain virtual Update over as many heap objects as the frame has active behaviours: what a
// frame's dispatch would cost if each behaviour did nothing.
struct PlainBehaviour {
    virtual ~PlainBehaviour() = default;
    virtual void Update() = 0;
};
struct PlainCounter final : PlainBehaviour {
    explicit PlainCounter(long& calls) : calls_(calls) {}
    void Update() override { ++calls_; }
    long& calls_;
};
// A second kind, so that the calls stay virtual calls (one kind alone is guessed and inlined).
struct PlainDoubler final : PlainBehaviour {
    explicit PlainDoubler(long& calls) : calls_(calls) {}
    void Update() override { calls_ += 2; }
    long& calls_;
};

inline double PlainVirtualNs(size_t behaviours, long frames) {
    long calls = 0;
    std::vector<std::unique_ptr<PlainBehaviour>> objects;
    for (size_t i = 0; i < behaviours; ++i) {
        if (i % 3 == 0)
            objects.push_back(std::make_unique<PlainDoubler>(calls));
        else
            objects.push_back(std::make_unique<PlainCounter>(calls));
    }
    const auto started = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f)
        for (const auto& object : objects) object->Update();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    benchmark::DoNotOptimize(calls);
    return frames > 0 && behaviours > 0 ? seconds * 1e9 / static_cast<double>(frames) / static_cast<double>(behaviours) : 0;
}

}  // namespace bench

// Seeded pseudo-random numbers. Each RandomSource is an independent xorshift128 stream
// (Marsaglia's generator: four 32-bit words of state); a seed fills the four words through the
// recurrence s[i+1] = s[i] * 1812433253 + 1, so one seed always yields the same sequence.
// Random is the process-wide stream that game code shares; it starts from seed 0 and is
// reseeded with InitState. Not thread-safe: the game has one thread.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class RandomSource {
public:
    // The whole position in the sequence; restoring it replays the numbers drawn after it.
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    explicit RandomSource(int seed = 0) { InitState(seed); }

    void InitState(int seed);
    State state() const { return state_; }
    // An all-zero state would repeat 0 forever; it is taken as seed 0 instead.
    void set_state(State state);

    // The next raw 32 bits of the stream.
    std::uint32_t NextUInt();
    // In [min, max); min when max == min; in (max, min] when max < min.
    int Range(int min, int max);
    // In [min, max], both ends included.
    float Range(float min, float max);
    // In [0, 1], both ends included.
    float value();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();
    // Uniform over all rotations.
    Quaternion rotation();
    // Hue, saturation, value and alpha each drawn uniformly from its range.
    Color ColorHSV(float hueMin = 0, float hueMax = 1, float saturationMin = 0, float saturationMax = 1,
                   float valueMin = 0, float valueMax = 1, float alphaMin = 1, float alphaMax = 1);

private:
    State state_;
};

class Random {
public:
    Random() = delete;
    using State = RandomSource::State;

    // The shared stream behind the functions below.
    static RandomSource& Global();

    static void InitState(int seed) { Global().InitState(seed); }
    static State state() { return Global().state(); }
    static void set_state(State state) { Global().set_state(state); }
    static int Range(int min, int max) { return Global().Range(min, max); }
    static float Range(float min, float max) { return Global().Range(min, max); }
    static float value() { return Global().value(); }
    static Vector3 insideUnitSphere() { return Global().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return Global().onUnitSphere(); }
    static Vector2 insideUnitCircle() { return Global().insideUnitCircle(); }
    static Quaternion rotation() { return Global().rotation(); }
    static Color ColorHSV(float hueMin = 0, float hueMax = 1, float saturationMin = 0,
                          float saturationMax = 1, float valueMin = 0, float valueMax = 1, float alphaMin = 1,
                          float alphaMax = 1) {
        return Global().ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, alphaMin,
                                 alphaMax);
    }
};

}  // namespace engine

#pragma once
// A stone's tuning record and its colour/owner tag.
#include <cstdint>

/// Per stone template, from scene data; nothing in the game changes it.
struct AlStat {
    float mass = 10.0f;         ///< rigid-body mass, 1..100
    float drag = 1.5f;          ///< linear drag while rolling freely, 0..100 (1/s)
    float stopPower = 6.0f;     ///< linear drag after the shot stone's first hard contact, 1..100 (1/s)
    float shotPower = 1000.0f;  ///< shot vector -> applied force, 100..10000
    float accuracy = 50.0f;     ///< 50..100; no behaviour reads it

    static constexpr float kMassMin = 1, kMassMax = 100;
    static constexpr float kDragMin = 0, kDragMax = 100;
    static constexpr float kStopPowerMin = 1, kStopPowerMax = 100;
    static constexpr float kShotPowerMin = 100, kShotPowerMax = 10000;
    static constexpr float kAccuracyMin = 50, kAccuracyMax = 100;

    template <class V>
    void Fields(V& v) {
        v("mass", mass);
        v("drag", drag);
        v("stopPower", stopPower);
        v("shotPower", shotPower);
        v("accuracy", accuracy);
    }
};

enum class AlType : int32_t { Black = 0, White = 1, Computer = 2 };

#include "game/core/tunings.h"

#include <algorithm>
#include <array>

#include "game/core/data_provider.h"

namespace game {
namespace {

// Catalogue ratings (speed / acceleration / handling): 0.6/0.5/0.45,
// 0.7/0.6/0.65, 0.8/0.75/0.8. Measured: 80 % of the top speed after 2.6, 2.2
// and 1.7 s; a full-throttle, full-lock turn settles on radii of 7.0, 5.3, 4.3.
// Turning reaches its full rate at 22 % of the top speed (2 to 3 m/s), so a
// boat easing into a ring still answers a tap (bench/boat_turn_bench).
constexpr std::array<engine::BoatTuning, kBoatCount> kTunings = {{
    {.maxSpeed = 9.0f, .acceleration = 4.5f, .brake = 10.0f, .reverseFraction = 0.35f, .coastDrag = 0.3f,
     .turnRate = 1.0f, .turnSpeed = 0.22f, .grip = 0.08f, .mass = 700.0f},
    {.maxSpeed = 11.0f, .acceleration = 6.5f, .brake = 12.0f, .reverseFraction = 0.35f, .coastDrag = 0.3f,
     .turnRate = 1.5f, .turnSpeed = 0.22f, .grip = 0.12f, .mass = 600.0f},
    {.maxSpeed = 13.0f, .acceleration = 9.5f, .brake = 14.0f, .reverseFraction = 0.35f, .coastDrag = 0.3f,
     .turnRate = 2.1f, .turnSpeed = 0.22f, .grip = 0.16f, .mass = 500.0f},
}};

constexpr engine::BoatSoundCurve kBoatSound{.idlePitch = 0.8f, .topPitch = 1.6f, .idleWaterVolume = 0.15f, .topWaterVolume = 1.0f};

constexpr engine::WalkerTuning kRescuer{.walkSpeed = 4.0f,
                                        .sprintSpeed = 7.0f,
                                        .swimSpeed = 2.5f,
                                        .swimSprintSpeed = 3.5f,
                                        .acceleration = 40.0f,
                                        .turnRate = 12.0f,
                                        .jumpHeight = 0.6f,
                                        .jumpDuration = 0.6f};

}  // namespace

engine::BoatTuning BoatTuningOf(int index) { return kTunings[std::size_t(std::clamp(index, 0, kBoatCount - 1))]; }

engine::BoatSoundCurve BoatSoundCurve() { return kBoatSound; }

engine::WalkerTuning RescuerTuning() { return kRescuer; }

}  // namespace game

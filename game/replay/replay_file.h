#pragma once
// A replay: one played level written down as what the player did, so that the
// game can play it again exactly. It holds where the run started from (the
// build, the level file's content hash, the boat, the seed, the clock), the
// real time of every frame, the presses of buttons before each frame, what
// the keys, the pads and the window said in each frame besides (the keys
// that went down, a focus lost, a pad pulled out: whatever paused or
// resumed, from whatever device), the
// controllers' axes at every fixed step, a hash of the world's state every
// kHashEvery steps, and the poses of the boat and the rescuer every
// kPoseEvery steps (the ghost of a best run is drawn from them).
//
// The file format (all integers little-endian; varint = LEB128):
//   "RBREPLAY" magic, varint format version (kFormatVersion)
//   string build identity, u64 level content hash, u64 boat hash,
//   varint level, varint boat, varint steps per second, u64 seed,
//   f64 game time, f64 real time, f64 fixed time, f64 step remainder, f32 time scale,
//   byte assists (bit 0 more time, 1 automatic throttle, 2 sprint latched,
//     3 brake latched, 4 throttle latched), varint game speed (100, 75 or 50),
//   varint outcome, varint time used (ms), varint frames, varint steps,
//   frame times: runs of (byte kind, value, varint count); kind 0: varint
//     microseconds, kind 1: f64 seconds
//   presses: varint count, each varint frame (rising) and string path
//   signals: varint count, each varint frame (strictly rising) and varint
//     bits: the keys down (bit 1 << engine::Key), then focus lost (1 << 7),
//     pad removed (1 << 8), keys used last (1 << 9); a frame is written when
//     a key went down, the focus or a pad went, or the last bit changed
//   step axes: varint count of changes, each varint steps since the last
//     change, byte mask (which fields follow, the buttons' values), then the
//     changed floats as f32
//   state hashes: varint count, each u64
//   poses: varint count, each byte (boat shown, rescuer shown) and six f32
//   u64 final state hash, u64 FNV-1a of every byte before it
// A string is a varint length and its bytes. Nothing in a file is trusted:
// Read checks every count, bound and value and names the first fault.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "game/core/assists.h"

namespace game {

struct ReplayPose {
  bool boatShown = false;
  bool rescuerShown = false;
  float boatX = 0, boatZ = 0, boatYaw = 0;
  float rescuerX = 0, rescuerZ = 0, rescuerYaw = 0;
  bool operator==(const ReplayPose&) const = default;
};

struct ReplayPress {
  std::int64_t frame = 0;  // counted from 0, the first frame of the play scene
  std::string path;
  bool operator==(const ReplayPress&) const = default;
};

// The signals of one frame (engine/input/input.h), where they were not the
// frame before's quiet ones.
struct ReplaySignals {
  std::int64_t frame = 0;
  engine::InputSignals signals;
  bool operator==(const ReplaySignals&) const = default;
};

struct Replay {
  // 2: the assists the run was played with; 3: the signals of the keys, the
  // pads and the window.
  static constexpr std::uint32_t kFormatVersion = 3;
  static constexpr int kStepsPerSecond = 50;
  static constexpr int kHashEvery = 60;
  static constexpr int kPoseEvery = 5;
  // Bounds a file may not pass: a long level at a high frame rate stays far
  // below them, and a reader never allocates more than the file could fill.
  static constexpr std::size_t kMaxFileBytes = 8u << 20;
  static constexpr std::int64_t kMaxFrames = 2'000'000;
  static constexpr std::int64_t kMaxSteps = 500'000;
  static constexpr std::size_t kMaxPresses = 10'000;
  static constexpr std::size_t kMaxSignals = 200'000;
  static constexpr std::size_t kMaxPathBytes = 200;
  static constexpr std::size_t kMaxBuildBytes = 64;

  enum class Outcome { Unfinished = 0, Complete = 1, Failed = 2 };

  std::string build;
  std::uint64_t levelHash = 0;
  std::uint64_t boatHash = 0;
  int level = 0;
  int boat = 0;
  int stepsPerSecond = kStepsPerSecond;
  std::uint64_t seed = 0;
  engine::Clock::State clock;
  // What the run was played with: the playback plays with the same.
  Assists assists;
  Outcome outcome = Outcome::Unfinished;
  int timeUsedMs = 0;

  std::vector<double> frames;  // real seconds of each frame
  std::vector<ReplayPress> presses;
  std::vector<ReplaySignals> signals;
  std::vector<engine::StepAxes> steps;
  // hashes[i]: the state after (i + 1) × kHashEvery steps.
  std::vector<std::uint64_t> hashes;
  // poses[i]: after i × kPoseEvery steps.
  std::vector<ReplayPose> poses;
  std::uint64_t finalHash = 0;

  bool operator==(const Replay&) const = default;
};

std::string_view ToString(Replay::Outcome outcome);

std::string WriteReplay(const Replay& replay);
// Fills `out` and returns an empty text, or returns what is wrong with the
// bytes ("truncated in the step axes", "not a replay (no RBREPLAY mark)", ...).
std::string ReadReplay(std::string_view bytes, Replay& out);

// FNV-1a, 64 bits: the content hash of a level file and the file's checksum.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t h = 14695981039346656037ull);

}  // namespace game

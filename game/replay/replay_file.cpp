/*
 * Turns a Replay into one string of bytes and back. Writing and reading are split into matching
 * stages that run in the same order, so a change to one stage needs the same change in its twin
 * and a new format version. Writer only appends; Reader moves a cursor forward and keeps the text
 * of its first fault, which the stages hand up as their result. ReadReplay checks the envelope
 * first, then decodes into a Replay of its own, and gives that to the caller only once everything
 * has passed.
 */
#include "game/replay/replay_file.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace game {

namespace {

constexpr std::string_view kMagic = "RBREPLAY";

// Which fields a step's change carries; the buttons' values sit in the mask.
enum : unsigned char {
  // For the four axes a set bit means that a float follows; for the three buttons the bit is the
  // value itself, so nothing follows them.
  kThrottle = 1, kSteer = 2, kMoveX = 4, kMoveY = 8, kBrake = 16, kSprint = 32, kJump = 64,
};

// Collects the bytes in order. It serves both for the whole file and, in WriteStepAxes, as a side
// buffer for changes whose count must stand before them.
class Writer {
 public:
  void Bytes(std::string_view b) { out_.append(b); }
  void Byte(unsigned char b) { out_.push_back(char(b)); }
  // Seven bits a byte, the lowest first, with the top bit set on each byte but the last: 300
  // becomes 0xAC 0x02. Zero still takes one byte.
  void Varint(std::uint64_t v) {
    while (v >= 0x80) {
      Byte((unsigned char)(v | 0x80));
      v >>= 7;
    }
    Byte((unsigned char)v);
  }
  // Shifting the bytes out one by one keeps the file little-endian whatever the machine's own
  // order is.
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte((unsigned char)(v >> (8 * i)));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte((unsigned char)(v >> (8 * i)));
  }
  // The bit pattern is stored, not a rounded text, so the value read back is exactly the one
  // written.
  void F64(double d) { U64(std::bit_cast<std::uint64_t>(d)); }
  void F32(float f) { U32(std::bit_cast<std::uint32_t>(f)); }
  void String(std::string_view s) {
    Varint(s.size());
    Bytes(s);
  }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

// Reads from a view, so the bytes must outlive it. at_ does not pass in_.size(), which is why the
// length checks subtract at_ from the size: that cannot wrap, as adding a huge length to at_
// could. A read that returns false may have changed its output, so callers stop at the first one.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  // Every read names what it reads, so the first fault says where it was.
  bool Byte(unsigned char& b, const char* what) {
    if (at_ >= in_.size()) return Fail(std::string("truncated in ") + what);
    b = (unsigned char)in_[at_++];
    return true;
  }
  bool Varint(std::uint64_t& v, const char* what) {
    v = 0;
    // The shifts run from 0 to 63, so ten bytes are the most a number may take; a tenth that still
    // asks for more is a fault.
    for (int shift = 0; shift < 64; shift += 7) {
      unsigned char b = 0;
      if (!Byte(b, what)) return false;
      v |= std::uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return Fail(std::string("an overlong number in ") + what);
  }
  // For numbers that size a container or get narrowed to a smaller type: the bound is tested
  // before the caller uses the value. max itself is allowed.
  bool Count(std::uint64_t& v, std::uint64_t max, const char* what) {
    if (!Varint(v, what)) return false;
    if (v > max) return Fail(std::string(what) + ": " + std::to_string(v) + " is beyond the bound of " +
                             std::to_string(max));
    return true;
  }
  bool U64(std::uint64_t& v, const char* what) {
    if (in_.size() - at_ < 8) return Fail(std::string("truncated in ") + what);
    v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t((unsigned char)in_[at_ + i]) << (8 * i);
    at_ += 8;
    return true;
  }
  bool F64(double& d, const char* what) {
    std::uint64_t v = 0;
    if (!U64(v, what)) return false;
    d = std::bit_cast<double>(v);
    // NaN and the infinities stop here, so later range checks can use plain comparisons.
    if (!std::isfinite(d)) return Fail(std::string("a number that is not finite in ") + what);
    return true;
  }
  bool F32(float& f, const char* what) {
    if (in_.size() - at_ < 4) return Fail(std::string("truncated in ") + what);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t((unsigned char)in_[at_ + i]) << (8 * i);
    at_ += 4;
    f = std::bit_cast<float>(v);
    if (!std::isfinite(f)) return Fail(std::string("a number that is not finite in ") + what);
    return true;
  }
  bool String(std::string& s, std::size_t max, const char* what) {
    std::uint64_t n = 0;
    if (!Count(n, max, what)) return false;
    // The subtraction is compared with n before anything is copied, so a length beyond the bytes
    // left is reported and not cut short by substr.
    if (in_.size() - at_ < n) return Fail(std::string("truncated in ") + what);
    s.assign(in_.substr(at_, n));
    at_ += n;
    // Only 0x20 to 0x7e pass. The unsigned loop variable matters: as a signed char, bytes from
    // 0x80 up would be negative.
    for (unsigned char c : s)
      if (c < 0x20 || c >= 0x7f) return Fail(std::string("a byte that is not printable in ") + what);
    return true;
  }
  // Keeps the first fault and drops later ones. It returns false so that a read can fail and leave
  // in one statement.
  bool Fail(std::string e) {
    if (error_.empty()) error_ = std::move(e);
    return false;
  }
  std::size_t At() const { return at_; }
  std::size_t Left() const { return in_.size() - at_; }
  const std::string& Error() const { return error_; }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
  std::string error_;
};

bool Axis(float v, float bound) { return v >= -bound && v <= bound; }

// These three bits sit above the key bits, which holds only while engine::kKeyCount is at most 7.
// ReadSignals also narrows the keys to eight bits.
constexpr std::uint64_t kFocusLost = 1u << 7, kPadRemoved = 1u << 8, kKeysUsedLast = 1u << 9;
constexpr std::uint64_t kKeyBits = (1u << engine::kKeyCount) - 1;

std::uint64_t SignalBits(const engine::InputSignals& s) {
  return s.keys | (s.focusLost ? kFocusLost : 0) | (s.padRemoved ? kPadRemoved : 0) |
         (s.keysUsedLast ? kKeysUsedLast : 0);
}

}  // namespace

std::string_view ToString(Replay::Outcome outcome) {
  switch (outcome) {
    case Replay::Outcome::Unfinished: return "unfinished";
    case Replay::Outcome::Complete: return "complete";
    case Replay::Outcome::Failed: return "failed";
  }
  return "?";
}

// Taking h as a parameter lets a hash be carried on over several pieces: the result for one piece,
// passed in with the next, equals the hash of both joined. Empty input gives h back.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t h) {
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

namespace {

// The stages of WriteReplay, in the file's order (replay_file.h has the
// layout); ReadReplay's stages read them back.

void WriteHeader(Writer& w, const Replay& r) {
  // Written without a length, unlike the strings. The version has to stay right behind it, because
  // CheckEnvelope reads it there before it knows anything else about the file.
  w.Bytes(kMagic);
  w.Varint(Replay::kFormatVersion);
  w.String(r.build);
  w.U64(r.levelHash);
  w.U64(r.boatHash);
  w.Varint(std::uint64_t(r.level));
  w.Varint(std::uint64_t(r.boat));
  w.Varint(std::uint64_t(r.stepsPerSecond));
  w.U64(r.seed);
  w.F64(r.clock.gameTime);
  w.F64(r.clock.realTime);
  w.F64(r.clock.fixedTime);
  w.F64(r.clock.accumulator);
  w.F32(r.clock.timeScale);
  const Assists& a = r.assists;
  // One bit for each assist: more time with a latched sprint gives 1 + 4 = 5. ReadHeader refuses a
  // byte with any of the top three bits set, so a sixth assist needs a change there too.
  w.Byte((unsigned char)(int(a.moreTime) | int(a.autoThrottle) << 1 | int(a.toggleSprint) << 2 |
                         int(a.toggleBrake) << 3 | int(a.toggleThrottle) << 4));
  w.Varint(std::uint64_t(a.gameSpeed));
  w.Varint(std::uint64_t(r.outcome));
  // A negative time would turn into a huge unsigned number, which ReadHeader's bound refuses, so
  // it is written as 0.
  w.Varint(std::uint64_t(std::max(0, r.timeUsedMs)));
  // Both counts come before the lists, since the reading stages check frame numbers, step gaps and
  // list lengths against them.
  w.Varint(r.frames.size());
  w.Varint(r.steps.size());
}

// The window's frames take whole microseconds; a run at a fixed rate repeats
// one time.
void WriteFrameTimes(Writer& w, const std::vector<double>& frames) {
  // Each round takes one run of equal times. They are compared by their bits, and n starts at 1,
  // so even a NaN moves the loop forward.
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t n = 1;
    while (i + n < frames.size() &&
           std::bit_cast<std::uint64_t>(frames[i + n]) == std::bit_cast<std::uint64_t>(frames[i]))
      ++n;
    const double d = frames[i];
    const double us = std::round(d * 1e6);
    // The short form is used only if dividing by 1e6, as ReadFrameTimes does, gives back the very
    // same double. 0.016667 is stored as 16667; 1.0 / 60 also rounds to 16667 but does not come
    // back equal, so it takes the eight-byte form.
    if (us >= 0 && us < 1e12 && us / 1e6 == d) {
      w.Byte(0);
      w.Varint(std::uint64_t(us));
    } else {
      w.Byte(1);
      w.F64(d);
    }
    w.Varint(n);
    i += n;
  }
}

void WritePresses(Writer& w, const std::vector<ReplayPress>& presses) {
  // Frames are stored as they are, not as gaps, and in the order given. The list must already be
  // sorted by frame, though several presses may share one, or ReadPresses refuses the file.
  w.Varint(presses.size());
  for (const ReplayPress& p : presses) {
    w.Varint(std::uint64_t(p.frame));
    w.String(p.path);
  }
}

void WriteSignals(Writer& w, const std::vector<ReplaySignals>& signals) {
  // Here each frame may occur once only: ReadSignals wants strictly rising numbers.
  w.Varint(signals.size());
  for (const ReplaySignals& s : signals) {
    w.Varint(std::uint64_t(s.frame));
    w.Varint(SignalBits(s.signals));
  }
}

// Only the steps whose axes changed, each with the fields that did.
void WriteStepAxes(Writer& w, const std::vector<engine::StepAxes>& all) {
  // Starts at the default axes, as cur does in ReadStepAxes. Both sides must start alike, because
  // a field left out means that it equals the value before.
  engine::StepAxes last;
  std::size_t lastAt = 0;
  // The count of changes goes first in the file but is known only after the loop, so the changes
  // wait in a buffer of their own.
  Writer steps;
  std::size_t changeCount = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const engine::StepAxes& s = all[i];
    // Step 0 is written even when it equals the defaults, for the reader wants a first change
    // whenever there are steps.
    if (i > 0 && s == last) continue;
    unsigned char mask = 0;
    if (std::bit_cast<std::uint32_t>(s.throttle) != std::bit_cast<std::uint32_t>(last.throttle)) mask |= kThrottle;
    if (std::bit_cast<std::uint32_t>(s.steer) != std::bit_cast<std::uint32_t>(last.steer)) mask |= kSteer;
    if (std::bit_cast<std::uint32_t>(s.move.x) != std::bit_cast<std::uint32_t>(last.move.x)) mask |= kMoveX;
    if (std::bit_cast<std::uint32_t>(s.move.y) != std::bit_cast<std::uint32_t>(last.move.y)) mask |= kMoveY;
    if (s.brake) mask |= kBrake;
    if (s.sprint) mask |= kSprint;
    if (s.jump) mask |= kJump;
    // The gap is counted from the last written change. If the throttle goes from 0 to 1 at step 3
    // and nothing else moves, step 0 gives gap 0 and mask 0, and step 3 gives gap 3, mask 1 and
    // one float.
    steps.Varint(i - lastAt);
    steps.Byte(mask);
    if (mask & kThrottle) steps.F32(s.throttle);
    if (mask & kSteer) steps.F32(s.steer);
    if (mask & kMoveX) steps.F32(s.move.x);
    if (mask & kMoveY) steps.F32(s.move.y);
    last = s;
    lastAt = i;
    ++changeCount;
  }
  w.Varint(changeCount);
  w.Bytes(steps.Out());
}

void WriteHashesAndPoses(Writer& w, const Replay& r) {
  w.Varint(r.hashes.size());
  for (std::uint64_t h : r.hashes) w.U64(h);
  w.Varint(r.poses.size());
  for (const ReplayPose& p : r.poses) {
    w.Byte((unsigned char)((p.boatShown ? 1 : 0) | (p.rescuerShown ? 2 : 0)));
    // All six floats are written even for a figure that is not shown. So each pose takes 25 bytes,
    // and ReadHashesAndPoses relies on that size.
    for (float f : {p.boatX, p.boatZ, p.boatYaw, p.rescuerX, p.rescuerZ, p.rescuerYaw}) w.F32(f);
  }
  w.U64(r.finalHash);
}

}  // namespace

std::string WriteReplay(const Replay& r) {
  Writer w;
  WriteHeader(w, r);
  WriteFrameTimes(w, r.frames);
  WritePresses(w, r.presses);
  WriteSignals(w, r.signals);
  WriteStepAxes(w, r.steps);
  WriteHashesAndPoses(w, r);
  // Must come last: the hash is worked out over everything written so far, the mark included,
  // before its own eight bytes are added.
  w.U64(Fnv1a(w.Out()));
  return std::move(w.Out());
}

namespace {

// The stages of ReadReplay, in the file's order; each returns the first
// fault it meets, or nothing.

// The size, the mark, the format version and the checksum, before anything
// inside is believed.
std::string CheckEnvelope(std::string_view bytes) {
  if (bytes.size() > Replay::kMaxFileBytes)
    return "too large: " + std::to_string(bytes.size()) + " bytes, a replay has at most " +
           std::to_string(Replay::kMaxFileBytes);
  if (bytes.substr(0, kMagic.size()) != kMagic) return "not a replay of this game (no RBREPLAY mark at its start)";
  // With eight bytes of mark and eight of checksum, a shorter file cannot be whole. This also
  // keeps the subtractions of 8 below and in ReadReplay from wrapping.
  if (bytes.size() < kMagic.size() + 8) return "truncated";
  {
    // A version the game does not read says so, whatever else the file holds.
    Reader v(bytes.substr(kMagic.size()));
    std::uint64_t version = 0;
    if (!v.Varint(version, "the format version")) return v.Error();
    if (version != Replay::kFormatVersion)
      return "format version " + std::to_string(version) + ", this game reads version " +
             std::to_string(Replay::kFormatVersion);
  }
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  std::uint64_t sum = 0;
  // Puts the checksum together lowest byte first, as Writer::U64 wrote it.
  for (int i = 0; i < 8; ++i) sum |= std::uint64_t((unsigned char)bytes[body.size() + std::size_t(i)]) << (8 * i);
  if (Fnv1a(body) != sum) return "damaged (its checksum does not match its contents) or truncated";

  return "";
}

// From the build identity to the counts of frames and steps.
std::string ReadHeader(Reader& in, Replay& r, std::uint64_t& frames, std::uint64_t& steps) {
  std::uint64_t v = 0;
  // Read again only to move past it; CheckEnvelope has already compared it.
  if (!in.Varint(v, "the format version")) return in.Error();
  if (!in.String(r.build, Replay::kMaxBuildBytes, "the build identity")) return in.Error();
  // The build and the two hashes are only read here, not compared with those of the running game.
  if (!in.U64(r.levelHash, "the level hash") || !in.U64(r.boatHash, "the boat hash")) return in.Error();
  if (!in.Varint(v, "the level")) return in.Error();
  if (v < 1 || v > 99) return "level " + std::to_string(v) + " is no level number";
  r.level = int(v);
  if (!in.Varint(v, "the boat")) return in.Error();
  if (v < 1 || v > 9) return "boat " + std::to_string(v) + " is no boat number";
  r.boat = int(v);
  if (!in.Varint(v, "the step rate")) return in.Error();
  if (v != std::uint64_t(Replay::kStepsPerSecond))
    return "a step rate of " + std::to_string(v) + " a second, the game steps " +
           std::to_string(Replay::kStepsPerSecond) + " times a second";
  r.stepsPerSecond = int(v);
  if (!in.U64(r.seed, "the seed")) return in.Error();
  if (!in.F64(r.clock.gameTime, "the clock") || !in.F64(r.clock.realTime, "the clock") ||
      !in.F64(r.clock.fixedTime, "the clock") || !in.F64(r.clock.accumulator, "the clock") ||
      !in.F32(r.clock.timeScale, "the clock"))
    return in.Error();
  // The reads above have refused NaN and infinities, so these comparisons cover what is left.
  if (r.clock.gameTime < 0 || r.clock.realTime < 0 || r.clock.fixedTime < 0 || r.clock.accumulator < 0 ||
      r.clock.accumulator > 1 || r.clock.timeScale < 0 || r.clock.timeScale > 100 || r.clock.realTime > 1e9 ||
      r.clock.gameTime > 1e9 || r.clock.fixedTime > 1e9)
    return "a clock out of its range";
  unsigned char assists = 0;
  if (!in.Byte(assists, "the assists") || !in.Varint(v, "the assists")) return in.Error();
  // The speed is capped at 1000 before it is narrowed to int. Otherwise a number such as 2^32 +
  // 100 could shrink to 100 and pass as a real speed.
  if (assists >> 5 != 0 || !IsGameSpeed(int(std::min<std::uint64_t>(v, 1000))))
    return "assists the game does not have";
  // The values are given by position, the game speed first, so their order has to follow that of
  // Assists.
  r.assists = {int(v), bool(assists & 1), bool(assists & 2), bool(assists & 4), bool(assists & 8), bool(assists & 16)};
  // 2 is the last Outcome. The bound has to grow with the enum, and be checked before the cast.
  if (!in.Count(v, 2, "the outcome")) return in.Error();
  r.outcome = Replay::Outcome(v);
  if (!in.Count(v, 3'600'000, "the time used")) return in.Error();
  r.timeUsedMs = int(v);
  if (!in.Count(frames, std::uint64_t(Replay::kMaxFrames), "the number of frames") ||
      !in.Count(steps, std::uint64_t(Replay::kMaxSteps), "the number of steps"))
    return in.Error();
  // Each frame of game time at most 0.1 s makes at most 5 steps; a file
  // claiming more steps than its frames could run is not believed.
  if (steps > frames * 16) return "a file claiming more steps than its frames could run";

  return "";
}

std::string ReadFrameTimes(Reader& in, Replay& r, std::uint64_t frames) {
  std::uint64_t v = 0;
  r.frames.reserve(std::size_t(frames));
  while (r.frames.size() < frames) {
    unsigned char kind = 0;
    std::uint64_t n = 0;
    double d = 0;
    if (!in.Byte(kind, "the frame times")) return in.Error();
    if (kind == 0) {
      // A million microseconds is one second, the same limit as for the other kind.
      if (!in.Count(v, 1'000'000, "the frame times")) return in.Error();
      d = double(v) / 1e6;
    } else if (kind == 1) {
      if (!in.F64(d, "the frame times")) return in.Error();
      if (d < 0 || d > 1) return "a frame time out of its range";
    } else {
      return "an unknown kind of frame time (" + std::to_string(kind) + ")";
    }
    // A run may fill no more than the frames still open, so the list ends at exactly the promised
    // count.
    if (!in.Count(n, frames - r.frames.size(), "the frame times")) return in.Error();
    // An empty run would add no frame, and WriteFrameTimes makes none.
    if (n == 0) return "an empty run of frame times";
    r.frames.insert(r.frames.end(), std::size_t(n), d);
  }
  return "";
}

std::string ReadPresses(Reader& in, Replay& r, std::uint64_t frames) {
  std::uint64_t v = 0;
  if (!in.Count(v, Replay::kMaxPresses, "the number of presses")) return in.Error();
  // before starts at 0, so the first press may fall on any frame of the run. An equal frame
  // passes, since several buttons can go down before the same one.
  for (std::uint64_t i = 0, before = 0; i < v; ++i) {
    ReplayPress p;
    std::uint64_t frame = 0;
    if (!in.Varint(frame, "the presses")) return in.Error();
    if (frame < before || frame >= frames) return "a press out of order or after the last frame";
    before = frame;
    p.frame = std::int64_t(frame);
    if (!in.String(p.path, Replay::kMaxPathBytes, "the presses")) return in.Error();
    if (p.path.empty()) return "a press of no button";
    r.presses.push_back(std::move(p));
  }
  return "";
}

std::string ReadSignals(Reader& in, Replay& r, std::uint64_t frames) {
  std::uint64_t v = 0;
  if (!in.Count(v, Replay::kMaxSignals, "the number of signals")) return in.Error();
  for (std::uint64_t i = 0; i < v; ++i) {
    std::uint64_t frame = 0, bits = 0;
    if (!in.Varint(frame, "the signals") || !in.Varint(bits, "the signals")) return in.Error();
    if ((!r.signals.empty() && frame <= std::uint64_t(r.signals.back().frame)) || frame >= frames)
      return "signals out of order or after the last frame";
    // Any bit without a meaning is a fault, so a new signal must be added to this mask as well as
    // to SignalBits.
    if (bits & ~(kKeyBits | kFocusLost | kPadRemoved | kKeysUsedLast)) return "an unknown signal";
    ReplaySignals s;
    s.frame = std::int64_t(frame);
    s.signals.keys = std::uint8_t(bits & kKeyBits);
    s.signals.focusLost = bits & kFocusLost;
    s.signals.padRemoved = bits & kPadRemoved;
    s.signals.keysUsedLast = bits & kKeysUsedLast;
    r.signals.push_back(s);
  }
  return "";
}

std::string ReadStepAxes(Reader& in, Replay& r, std::uint64_t steps) {
  std::uint64_t changes = 0;
  if (!in.Count(changes, steps, "the step axes")) return in.Error();
  // Without a change at step 0 there would be no axes to fill the steps with.
  if (steps > 0 && changes == 0) return "step axes without a first step";
  r.steps.reserve(std::size_t(steps));
  engine::StepAxes cur;
  for (std::uint64_t i = 0; i < changes; ++i) {
    std::uint64_t gap = 0;
    unsigned char mask = 0;
    if (!in.Varint(gap, "the step axes") || !in.Byte(mask, "the step axes")) return in.Error();
    if (mask & 0x80) return "an unknown field in the step axes";
    // Testing the gap by itself first keeps the sum below small, so a huge gap cannot wrap round
    // to a valid step.
    if (gap >= steps) return "step axes out of order or after the last step";
    // r.steps ends at the last change, so its size less one is that change's step. Only the first
    // change may have gap 0; a later one would land on a step already filled.
    const std::uint64_t at = r.steps.empty() ? 0 : r.steps.size() - 1 + gap;
    if ((i == 0 && gap != 0) || (i > 0 && gap == 0) || at >= steps)
      return "step axes out of order or after the last step";
    // Fills the steps between two changes with the old axes, so it has to run before cur is
    // updated. With the last change at step 0 and a gap of 3, at is 3 and two copies go in, for
    // steps 1 and 2; the new axes then become step 3.
    if (!r.steps.empty()) r.steps.insert(r.steps.end(), std::size_t(at - (r.steps.size() - 1) - 1), cur);
    if ((mask & kThrottle) && !in.F32(cur.throttle, "the step axes")) return in.Error();
    if ((mask & kSteer) && !in.F32(cur.steer, "the step axes")) return in.Error();
    if ((mask & kMoveX) && !in.F32(cur.move.x, "the step axes")) return in.Error();
    if ((mask & kMoveY) && !in.F32(cur.move.y, "the step axes")) return in.Error();
    // The buttons are taken from the mask at each change, so a clear bit means released, not
    // unchanged.
    cur.brake = mask & kBrake;
    cur.sprint = mask & kSprint;
    cur.jump = mask & kJump;
    if (!Axis(cur.throttle, 1) || !Axis(cur.steer, 1) || !Axis(cur.move.x, 1.5f) || !Axis(cur.move.y, 1.5f))
      return "a step axis out of its range";
    r.steps.push_back(cur);
  }
  // The steps after the last change keep its axes. With no steps at all the list stays empty.
  r.steps.resize(std::size_t(steps), cur);
  return "";
}

// The state hashes and the poses of the ghost.
std::string ReadHashesAndPoses(Reader& in, Replay& r, std::uint64_t steps) {
  std::uint64_t v = 0;
  // One hash for each full kHashEvery steps: 150 steps allow two, after 60 and 120.
  if (!in.Count(v, steps / Replay::kHashEvery, "the number of state hashes")) return in.Error();
  // Compared with the bytes left before the resize, so a false count cannot make the list larger
  // than the file could fill.
  if (in.Left() < v * 8) return "truncated in the state hashes";
  r.hashes.resize(std::size_t(v));
  for (std::uint64_t& h : r.hashes)
    if (!in.U64(h, "the state hashes")) return in.Error();

  // One more than the division gives, for the pose at step 0: 12 steps allow three, at steps 0, 5
  // and 10.
  if (!in.Count(v, steps / Replay::kPoseEvery + 1, "the number of poses")) return in.Error();
  // One byte of flags and six floats of four bytes make 25.
  if (in.Left() < v * 25) return "truncated in the poses";
  r.poses.resize(std::size_t(v));
  for (ReplayPose& p : r.poses) {
    unsigned char shown = 0;
    if (!in.Byte(shown, "the poses")) return in.Error();
    if (shown > 3) return "an unknown flag in the poses";
    p.boatShown = shown & 1;
    p.rescuerShown = shown & 2;
    for (float* f : {&p.boatX, &p.boatZ, &p.boatYaw, &p.rescuerX, &p.rescuerZ, &p.rescuerYaw}) {
      if (!in.F32(*f, "the poses")) return in.Error();
      if (!Axis(*f, 1e5f)) return "a pose out of its range";
    }
  }
  return "";
}

}  // namespace

std::string ReadReplay(std::string_view bytes, Replay& out) {
  // Cleared before any check, so on a fault the caller is left with an empty Replay and not with
  // an earlier one or half of this one.
  out = Replay{};
  if (std::string fault = CheckEnvelope(bytes); !fault.empty()) return fault;
  // The mark and the checksum are cut off, so no stage can read into the checksum and Left()
  // reaches 0 at the final hash.
  Reader in(bytes.substr(kMagic.size(), bytes.size() - 8 - kMagic.size()));
  Replay r;
  std::uint64_t frames = 0, steps = 0;
  std::string fault = ReadHeader(in, r, frames, steps);
  // Each stage begins where the one before stopped, so after a fault the rest are skipped.
  if (fault.empty()) fault = ReadFrameTimes(in, r, frames);
  if (fault.empty()) fault = ReadPresses(in, r, frames);
  if (fault.empty()) fault = ReadSignals(in, r, frames);
  if (fault.empty()) fault = ReadStepAxes(in, r, steps);
  if (fault.empty()) fault = ReadHashesAndPoses(in, r, steps);
  if (!fault.empty()) return fault;
  if (!in.U64(r.finalHash, "the final state hash")) return in.Error();
  // Bytes left over are a fault even though the checksum matched, for they mean that the stages
  // and the file disagree on the layout.
  if (in.Left() != 0) return std::to_string(in.Left()) + " bytes after the end";
  out = std::move(r);
  return "";
}

}  // namespace game

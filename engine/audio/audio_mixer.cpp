/*
 * Mixes the playing voices into one stereo stream and measures what comes out. Play adds a voice
 * to a shared list, and the setters change its entries or the group levels. Render snapshots that
 * list, works out the group gains, adds each voice to the output, runs Limit over the sum and
 * merges the new play positions back by voice id. Both lists must therefore stay sorted by id.
 * Where locks nest, renderMutex is taken first and then mutex or meterMutex, never the other way
 * round.
 */
#include "engine/audio/audio_mixer.h"

#include <atomic>

#include <deque>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Play positions are 32.32 fixed-point frames: pitch 1 and 2 step exactly, and
// long loops never drift the way an accumulated double would.
constexpr int kFracBits = 32;
constexpr std::uint64_t kOne = std::uint64_t{1} << kFracBits;
constexpr std::uint64_t kFracMask = kOne - 1;
constexpr float kFracScale = 1.0f / static_cast<float>(kOne);
constexpr float kMinPitch = 1.0f / 64.0f;
constexpr float kMaxPitch = 16.0f;

struct Voice {
  std::uint64_t id = 0;
  AudioClipPtr clip;
  std::size_t group = 0;
  bool loop = false;
  float pitch = 1.0f;
  float volume = 1.0f;
  float pan = 0.0f;
  // Counted in the clip's own frames, not output frames: frame 1.5 is stored as 0x180000000.
  std::uint64_t position = 0;
  bool finished = false;
};

struct Group {
  std::string name;
  std::size_t parent = 0;  // the master group is its own parent
  float decibels = 0.0f;
};

float ClampPitch(float pitch) {
  if (!(pitch > kMinPitch)) return kMinPitch;  // NaN lands here too
  return std::min(pitch, kMaxPitch);
}

float ClampVolume(float volume) { return volume > 0.0f ? volume : 0.0f; }

float ClampPan(float pan) {
  // std::clamp would hand a NaN straight back, so it is turned into the centre here.
  if (!(pan == pan)) return 0.0f;
  return std::clamp(pan, -1.0f, 1.0f);
}

struct SideGains {
  float left, right;
};

// Expects a pan already within [-1, 1]. Pan 0.5 gives left 0.5 and right 1.0 times the gain; at 0
// both sides get the full gain.
SideGains Balance(float gain, float pan) {
  return {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

// Clip frames to move per output frame, in 32.32. A 22050 Hz clip at pitch 1 moves half a frame,
// so the step is 2^31. The result is at least 1, because MixVoice divides by it and a zero step
// would never reach the end of the clip.
std::uint64_t StepFor(const Voice& v) {
  double frames = static_cast<double>(v.pitch) * v.clip->SampleRate() / AudioMixer::kSampleRate;
  auto step = static_cast<std::uint64_t>(std::llround(frames * static_cast<double>(kOne)));
  return std::max<std::uint64_t>(step, 1);
}

// Mixes frames [idx, idx + n) whose right-hand neighbours all lie inside the clip,
// so the inner loops need no bounds tests.
template <int Channels>
void MixRun(const float* samples, std::uint64_t& pos, std::uint64_t step, std::size_t n,
            SideGains gain, float* out) {
  // At exactly one frame per output frame and no fraction, interpolation would return the stored
  // samples anyway, so they are added directly. Any fraction in the position, even at pitch 1,
  // takes the slower path below.
  if (step == kOne && (pos & kFracMask) == 0) {
    const float* src = samples + (pos >> kFracBits) * Channels;
    for (std::size_t k = 0; k < n; ++k) {
      if constexpr (Channels == 1) {
        out[2 * k] += src[k] * gain.left;
        out[2 * k + 1] += src[k] * gain.right;
      } else {
        out[2 * k] += src[2 * k] * gain.left;
        out[2 * k + 1] += src[2 * k + 1] * gain.right;
      }
    }
    pos += n * kOne;
    return;
  }
  for (std::size_t k = 0; k < n; ++k) {
    const float* a = samples + (pos >> kFracBits) * Channels;
    float f = static_cast<float>(pos & kFracMask) * kFracScale;
    if constexpr (Channels == 1) {
      float s = a[0] + (a[1] - a[0]) * f;
      out[2 * k] += s * gain.left;
      out[2 * k + 1] += s * gain.right;
    } else {
      out[2 * k] += (a[0] + (a[2] - a[0]) * f) * gain.left;
      out[2 * k + 1] += (a[1] + (a[3] - a[1]) * f) * gain.right;
    }
    pos += step;
  }
}

// Adds one voice to the block by alternating between long runs that stay inside the clip and
// single steps on its last frame, whose right-hand neighbour is not in the buffer. The clip must
// have at least one frame, which Play ensures; with exactly one, lastStart is 0 and each step
// takes the last-frame path.
template <int Channels>
void MixVoice(Voice& v, SideGains gain, float* out, std::size_t frames) {
  const std::vector<float>& data = v.clip->Samples();
  const std::uint64_t count = v.clip->Frames();
  const std::uint64_t end = count << kFracBits;
  const std::uint64_t lastStart = (count - 1) << kFracBits;
  const std::uint64_t step = StepFor(v);
  std::size_t done = 0;
  while (done < frames) {
    if (v.position >= end) {
      if (!v.loop) {
        v.finished = true;
        return;
      }
      // The remainder keeps the overshoot, so the loop stays in time: in a 4-frame clip, position
      // 4.5 continues at 0.5. It also copes with a step longer than the whole clip.
      v.position %= end;
    }
    if (v.position < lastStart) {
      // The number of steps that start before the last frame, rounded up. With 4 frames, step 1.5
      // and position 0 this is 3 / 1.5 = 2, for positions 0 and 1.5; the next one, 3.0, is left to
      // the code below.
      std::uint64_t room = (lastStart - v.position + step - 1) / step;
      auto n = static_cast<std::size_t>(std::min<std::uint64_t>(room, frames - done));
      MixRun<Channels>(data.data(), v.position, step, n, gain, out + 2 * done);
      done += n;
      continue;
    }
    // The last frame interpolates towards the loop's first frame, or towards
    // silence for a one-shot.
    const float* a = data.data() + (count - 1) * Channels;
    float f = static_cast<float>(v.position & kFracMask) * kFracScale;
    for (int c = 0; c < 2; ++c) {
      int ch = Channels == 1 ? 0 : c;
      float next = v.loop ? data[ch] : 0.0f;
      out[2 * done + c] += (a[ch] + (next - a[ch]) * f) * (c == 0 ? gain.left : gain.right);
    }
    v.position += step;
    ++done;
  }
  // A voice can reach its end on the block's very last frame, when the loop above has no turn left
  // to notice. Checking here ends a one-shot in this block rather than the next.
  if (v.position >= end) {
    if (v.loop) {
      v.position %= end;
    } else {
      v.finished = true;
    }
  }
}

// A voice in a silent group still moves on, so it is where it should be when the
// group is turned back up.
void Advance(Voice& v, std::size_t frames) {
  const std::uint64_t end = v.clip->Frames() << kFracBits;
  const std::uint64_t distance = StepFor(v) * frames;
  if (v.loop) {
    // Reducing both parts first keeps the sum below twice the clip length before the final wrap.
    v.position = (v.position % end + distance % end) % end;
  } else if (end - std::min(v.position, end) <= distance) {
    v.position = end;
    v.finished = true;
  } else {
    v.position += distance;
  }
}

}  // namespace

// Every 20 dB is a factor of ten, so 20 gives 10 and -20 gives 0.1. Exactly 0 dB skips the power
// function, so an untouched group multiplies by exactly 1.
float DecibelsToGain(float decibels) {
  if (!(decibels > AudioMixer::kSilenceDecibels)) return 0.0f;
  float db = std::min(decibels, AudioMixer::kMaxDecibels);
  if (db == 0.0f) return 1.0f;
  return std::pow(10.0f, db / 20.0f);
}

struct AudioMixer::State {
  // Guards everything the main thread changes; held only for bookkeeping.
  mutable std::mutex mutex;
  // Groups are only ever appended, so the indices held by voices, parameters and child groups stay
  // valid. Index 0 is the master group.
  std::vector<Group> groups;
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, std::size_t, std::less<>> parameters;
  std::vector<Voice> voices;  // in id order, which is also age order
  std::uint64_t nextId = 1;

  // Serialises Render callers and guards the render-side scratch copies.
  std::mutex renderMutex;
  // Kept between blocks so that their storage is reused instead of allocated for each Render.
  std::vector<Voice> mixing;
  std::vector<float> gains;
  // Carried from block to block; restarting it at 1 would make the level jump at block edges while
  // the limiter is recovering.
  float limiterGain = 1.0f;
  std::atomic<bool> prepareOnPlay{false};

  // The meter's blocks of the last second; its own lock so that reading it
  // never waits for a mix.
  struct MeterBlock {
    std::size_t frames = 0;
    double sumSquares = 0;
    float peak = 0;
  };
  mutable std::mutex meterMutex;
  std::deque<MeterBlock> meterBlocks;
  std::size_t meterFrames = 0;
  std::uint64_t limitedFrames = 0;
  std::uint64_t fullScaleSamples = 0;

  // Returns groups.size() when nothing matches, so callers must compare against that before using
  // the index.
  std::size_t FindGroup(std::string_view name) const {
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (groups[i].name == name) return i;
    }
    return groups.size();
  }
  std::size_t GroupOrMaster(std::string_view name) const {
    std::size_t g = FindGroup(name);
    return g < groups.size() ? g : 0;
  }
  // A binary search, valid because ids only grow and new voices go at the back. The pointer is
  // good only while the mutex is held and until the list changes.
  Voice* FindVoice(VoiceId id) {
    auto it = std::lower_bound(voices.begin(), voices.end(), id.value,
                               [](const Voice& v, std::uint64_t value) { return v.id < value; });
    return it != voices.end() && it->id == id.value ? &*it : nullptr;
  }
  // Must run before a voice is added. It removes at most one entry, which is enough because Play
  // adds one at a time. The list thus stays within kMaxVoices and the storage reserved by the
  // constructor.
  void MakeRoom() {
    if (voices.size() < kMaxVoices) return;
    auto victim = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.loop; });
    voices.erase(victim != voices.end() ? victim : voices.begin());
  }
};

AudioMixer::AudioMixer() : state_(std::make_unique<State>()) {
  state_->groups.push_back(Group{kMasterGroup, 0, 0.0f});
  state_->voices.reserve(kMaxVoices);
  state_->mixing.reserve(kMaxVoices);
}

AudioMixer::~AudioMixer() = default;

// The parent has to exist already, so its index is always lower than the child's. Render's single
// pass over the gains depends on that order, and it also rules out cycles.
bool AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
  std::lock_guard lock(state_->mutex);
  std::size_t p = state_->FindGroup(parent);
  if (p == state_->groups.size() || state_->FindGroup(name) != state_->groups.size()) return false;
  state_->groups.push_back(Group{name, p, 0.0f});
  return true;
}

bool AudioMixer::HasGroup(std::string_view name) const {
  std::lock_guard lock(state_->mutex);
  return state_->FindGroup(name) != state_->groups.size();
}

bool AudioMixer::ExposeParameter(const std::string& name, std::string_view group) {
  std::lock_guard lock(state_->mutex);
  std::size_t g = state_->FindGroup(group);
  if (g == state_->groups.size()) return false;
  state_->parameters[name] = g;
  return true;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  std::lock_guard lock(state_->mutex);
  auto it = state_->parameters.find(name);
  if (it == state_->parameters.end()) return false;
  // Render reads the level at the start of a block, so a change made during a mix is first heard
  // in the next one.
  state_->groups[it->second].decibels = decibels;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& out) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->parameters.find(name);
  if (it == state_->parameters.end()) return false;
  out = state_->groups[it->second].decibels;
  return true;
}

VoiceId AudioMixer::Play(const VoiceParams& params) {
  if (!params.clip || params.clip->Frames() == 0) return {};
  // Done before taking the mutex, so that preparing a clip doesn't hold up Render or other calls.
  if (state_->prepareOnPlay.load(std::memory_order_relaxed)) params.clip->Prepare();
  std::lock_guard lock(state_->mutex);
  state_->MakeRoom();
  Voice v;
  // Ids start at 1 and are not reused, so 0 stays free for the invalid id and an old id can never
  // reach a newer voice.
  v.id = state_->nextId++;
  v.clip = params.clip;
  v.group = state_->GroupOrMaster(params.group);
  v.loop = params.loop;
  v.pitch = ClampPitch(params.pitch);
  v.volume = ClampVolume(params.volume);
  v.pan = ClampPan(params.pan);
  state_->voices.push_back(std::move(v));
  return VoiceId{state_->voices.back().id};
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(state_->mutex);
  if (Voice* v = state_->FindVoice(id)) {
    // Erasing in place, rather than swapping with the last entry, keeps the id order that
    // FindVoice and Render need.
    state_->voices.erase(state_->voices.begin() + (v - state_->voices.data()));
  }
}

void AudioMixer::StopAll() {
  std::lock_guard lock(state_->mutex);
  state_->voices.clear();
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
  std::lock_guard lock(state_->mutex);
  if (Voice* v = state_->FindVoice(id)) v->pitch = ClampPitch(pitch);
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(state_->mutex);
  if (Voice* v = state_->FindVoice(id)) v->volume = ClampVolume(volume);
}

void AudioMixer::SetPan(VoiceId id, float pan) {
  std::lock_guard lock(state_->mutex);
  if (Voice* v = state_->FindVoice(id)) v->pan = ClampPan(pan);
}

void AudioMixer::SetGroup(VoiceId id, std::string_view group) {
  std::lock_guard lock(state_->mutex);
  if (Voice* v = state_->FindVoice(id)) v->group = state_->GroupOrMaster(group);
}

bool AudioMixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(state_->mutex);
  Voice* v = state_->FindVoice(id);
  return v != nullptr && !v->finished;
}

std::size_t AudioMixer::VoiceCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->voices.size();
}

void AudioMixer::SetPrepareOnPlay(bool on) { state_->prepareOnPlay.store(on, std::memory_order_relaxed); }

// Scales both channels of a frame by one shared gain, so the stereo balance survives limiting.
// Render calls it with renderMutex held, which protects limiterGain; meterMutex is taken only at
// the end to publish the totals, so Meter waits for a few additions at most.
void AudioMixer::Limit(float* out, std::size_t frames) {
  State& s = *state_;
  // The share of the remaining distance to 1 regained per frame: 1 - exp(-1 / 6615), about
  // 0.00015. After 0.15 seconds some 63% of a reduction is gone.
  const float release = 1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * kSampleRate));
  float gain = s.limiterGain;
  State::MeterBlock block;
  block.frames = frames;
  std::uint64_t limited = 0, fullScale = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    float& l = out[2 * f];
    float& r = out[2 * f + 1];
    // One NaN or infinity would otherwise get into the gain, which outlives the block, or into the
    // meter sums.
    if (!std::isfinite(l)) l = 0;
    if (!std::isfinite(r)) r = 0;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    gain += (1.0f - gain) * release;
    // Checked after the release step, so the recovered gain can't let a peak through. A peak of
    // 2.0 sets the gain to 0.891 / 2 = 0.4455 on that same frame, with no look-ahead.
    if (peak * gain > kLimiterCeiling) {
      gain = kLimiterCeiling / peak;
      ++limited;
    }
    l *= gain;
    r *= gain;
    const float outPeak = std::max(std::fabs(l), std::fabs(r));
    if (std::fabs(l) >= 1.0f) ++fullScale;
    if (std::fabs(r) >= 1.0f) ++fullScale;
    block.peak = std::max(block.peak, outPeak);
    block.sumSquares += double(l) * l + double(r) * r;
  }
  s.limiterGain = gain;

  std::lock_guard lock(s.meterMutex);
  s.limitedFrames += limited;
  s.fullScaleSamples += fullScale;
  s.meterBlocks.push_back(block);
  s.meterFrames += frames;
  // Drops the oldest block only if the others still cover a full second. With 512-frame blocks it
  // settles at 87 blocks, 44544 frames, since 86 would hold only 44032. The newest block always
  // stays, however short or long.
  while (s.meterBlocks.size() > 1 && s.meterFrames - s.meterBlocks.front().frames >= std::size_t(kSampleRate)) {
    s.meterFrames -= s.meterBlocks.front().frames;
    s.meterBlocks.pop_front();
  }
}

AudioMixer::MeterReading AudioMixer::Meter() const {
  const State& s = *state_;
  std::lock_guard lock(s.meterMutex);
  MeterReading reading;
  double sum = 0;
  for (const State::MeterBlock& b : s.meterBlocks) {
    reading.peak = std::max(reading.peak, b.peak);
    sum += b.sumSquares;
  }
  // Each frame added two squares to the sum, one per channel, hence twice the frame count.
  if (s.meterFrames > 0) reading.rms = float(std::sqrt(sum / double(2 * s.meterFrames)));
  reading.seconds = double(s.meterFrames) / kSampleRate;
  reading.limitedFrames = s.limitedFrames;
  reading.fullScaleSamples = s.fullScaleSamples;
  return reading;
}

void AudioMixer::Render(float* interleavedStereo, std::size_t frames) {
  State& s = *state_;
  std::lock_guard renderLock(s.renderMutex);
  {
    std::lock_guard lock(s.mutex);
    // Gains and voices are taken under the same lock, so each copied group index has a matching
    // gain.
    s.gains.resize(s.groups.size());
    // Parents are always added before their children, so one pass suffices.
    for (std::size_t i = 0; i < s.groups.size(); ++i) {
      float own = DecibelsToGain(s.groups[i].decibels);
      s.gains[i] = i == 0 ? own : own * s.gains[s.groups[i].parent];
    }
    // The copies share ownership of their clips, so a voice stopped during the mix can still be
    // read to the end of the block.
    s.mixing.assign(s.voices.begin(), s.voices.end());
  }

  std::fill(interleavedStereo, interleavedStereo + 2 * frames, 0.0f);
  for (Voice& v : s.mixing) {
    float gain = v.volume * s.gains[v.group];
    if (gain == 0.0f) {
      Advance(v, frames);
    } else if (v.clip->Channels() == 2) {
      MixVoice<2>(v, Balance(gain, v.pan), interleavedStereo, frames);
    } else {
      MixVoice<1>(v, Balance(gain, v.pan), interleavedStereo, frames);
    }
  }
  Limit(interleavedStereo, frames);

  {
    std::lock_guard lock(s.mutex);
    // Both lists are in id order; voices stopped meanwhile are simply skipped,
    // and voices started meanwhile begin with the next block.
    auto live = s.voices.begin();
    // Merges the two sorted lists in one walk, with neither iterator ever going back. With live
    // ids 2, 5, 7 and mixed ids 2, 3, 5, voice 3 is skipped and 7 is left alone.
    for (const Voice& mixed : s.mixing) {
      while (live != s.voices.end() && live->id < mixed.id) ++live;
      if (live == s.voices.end()) break;
      if (live->id != mixed.id) continue;
      if (mixed.finished) {
        live = s.voices.erase(live);
      } else {
        // Only the position is copied back. Writing the whole voice would undo any pitch, volume,
        // pan or group set while the mix was running.
        live->position = mixed.position;
        ++live;
      }
    }
  }
  // Clips are released outside the lock; the sound clips stay cached elsewhere,
  // so this rarely frees memory on the audio thread.
  s.mixing.clear();
}

}  // namespace engine

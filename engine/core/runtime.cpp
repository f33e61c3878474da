#include "engine/core/runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
std::uint64_t g_changes = 0;
}

std::uint64_t Runtime::Changes() { return g_changes; }
void Runtime::NoteChange() { ++g_changes; }

Runtime::Runtime() {
  ++g_changes;
  assert(!g_current && "one runtime at a time");
  g_current = this;
  // Times are sums of frame deltas; reported to the microsecond so that 180
  // frames at 60 fps read as 3 s rather than 2.9999999999999942.
  auto micro = [](double t) { return std::round(t * 1e6) / 1e6; };
  events_.SetStamper([this, micro](Json& e) {
    e["frame"] = clock_.FrameCount();
    e["real"] = micro(clock_.RealTime());
    e["game"] = micro(clock_.Time());
  });
}

Runtime::~Runtime() {
  // Teardown is silent: no lifecycle calls reach behaviours whose services may
  // already be gone.
  for (auto* b : behaviours_)
    if (b) {
      b->destroyed_ = true;
      ObjectHost::ForgetComponents(*b->owner_);
    }
  routines_.Clear();
  scenes_.Clear();
  graveyard_.clear();
  systems_.clear();
  while (!services_.empty()) services_.pop_back();
  g_current = nullptr;
}

Runtime& Runtime::Current() {
  assert(g_current && "no runtime");
  return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

ObjectHost* ObjectHost::Current() { return g_current; }

void Runtime::SetTimeScale(float scale) {
  clock_.SetTimeScale(scale);
  events_.Emit("time_scale", {{"value", clock_.TimeScale()}});
}

std::size_t Runtime::BehaviourCount() const {
  return std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b; });
}

// --- lifecycle ---------------------------------------------------------------

void Runtime::Register(Behaviour& b) {
  ++g_changes;
  b.slot_ = behaviours_.size();
  behaviours_.push_back(&b);
  // Made last, so it goes last in each phase it takes part in: objects made
  // during play (splashes, carried people) do not refilter every behaviour.
  constexpr unsigned char kPhaseIdleBits[3] = {Behaviour::kIdleFixed, Behaviour::kIdleUpdate, Behaviour::kIdleLate};
  for (std::size_t i = 0; i < phases_.size(); ++i) {
    PhaseList& phase = phases_[i];
    phase.stale = true;
    if (!phase.candidatesStale && !(b.idlePhases_ & kPhaseIdleBits[i])) phase.candidates.push_back(&b);
  }
}

void Runtime::Attached(Behaviour& b, bool wake) {
  Register(b);
  if (wake) AwakeAndEnable(b);
}

void Runtime::AwakeAndEnable(Behaviour& b) {
  auto alive = [&] { return !b.destroyed_ && b.owner_->ActiveInHierarchy(); };
  if (!alive()) return;
  if (!b.awoken_) {
    b.awoken_ = true;
    b.Awake();
    if (!alive()) return;
  }
  if (!b.enabled_ || b.enabledNotified_) return;
  b.enabledNotified_ = true;
  b.OnEnable();
  if (!alive() || !b.enabled_) return;
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    pendingStart_.emplace_back(&b);
  }
}

void Runtime::Disable(Behaviour& b) {
  if (b.awoken_ && b.enabledNotified_ && !b.destroyed_) {
    b.enabledNotified_ = false;
    b.OnDisable();
  }
  routines_.StopAll(&b);
}

void Runtime::WakeTree(GameObject& root) {
  if (root.IsDestroyed() || !root.ActiveInHierarchy()) return;
  // Callbacks may add or remove behaviours and children; walk copies.
  std::vector<Behaviour*> list;
  for (auto& b : root.Behaviours()) list.push_back(b.get());
  for (Behaviour* b : list) AwakeAndEnable(*b);
  auto children = root.Children();
  for (GameObject* c : children) WakeTree(*c);
}

void Runtime::ActiveChanged(const std::vector<GameObject*>& changed, bool active) {
  OrderChanged();
  std::vector<WeakRef<GameObject>> objects(changed.begin(), changed.end());
  for (auto& ref : objects) {
    GameObject* obj = ref.Get();
    if (!obj || obj->ActiveInHierarchy() != active) continue;
    ForEachSystem([&](System& s) { s.OnActiveChanged(*obj, active); });
    std::vector<WeakRef<Behaviour>> list;
    for (auto& b : obj->Behaviours()) list.emplace_back(b.get());
    for (auto& w : list) {
      Behaviour* b = w.Get();
      if (!b) continue;
      if (active) {
        if (obj->ActiveInHierarchy()) AwakeAndEnable(*b);
      } else {
        Disable(*b);
      }
    }
  }
}

void Runtime::CollectSubtree(GameObject& obj, std::vector<GameObject*>& out) {
  out.push_back(&obj);
  for (GameObject* c : obj.Children()) CollectSubtree(*c, out);
}

void Runtime::Destroy(GameObject& obj) {
  if (obj.IsDestroyed()) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(obj, subtree);
  const bool live = obj.GetScene().IsLive();
  for (GameObject* o : subtree) {
    if (live && o->ActiveInHierarchy()) {
      ForEachSystem([&](System& s) { s.OnActiveChanged(*o, false); });
      for (auto& b : o->Behaviours()) Disable(*b);
    }
  }
  for (GameObject* o : subtree) {
    MarkDestroyed(*o);
    ForEachSystem([&](System& s) { s.OnDestroyed(*o); });
    for (auto& b : o->Behaviours()) {
      if (b->destroyed_) continue;
      b->destroyed_ = true;
      if (b->awoken_ && live) b->OnDestroy();
      routines_.StopAll(b.get());
      scheduler_.CancelAll(b.get());
      if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b.get())
        behaviours_[b->slot_] = nullptr;
      compactBehaviours_ = true;
      OrderChanged();
    }
    // After the whole object: an OnDestroy above may have looked one up.
    ObjectHost::ForgetComponents(*o);
  }
  DetachFromParent(obj);
  // One pass over each scene the tree lived in (a scene's end destroys every
  // root in turn, and a search per object made that quadratic).
  std::vector<Scene*> scenes;
  for (GameObject* o : subtree)
    if (std::find(scenes.begin(), scenes.end(), &o->GetScene()) == scenes.end()) scenes.push_back(&o->GetScene());
  for (Scene* scene : scenes) {
    auto& owned = scene->objects_;
    auto gone = std::stable_partition(owned.begin(), owned.end(), [](const auto& p) { return !p->IsDestroyed(); });
    for (auto it = gone; it != owned.end(); ++it) graveyard_.push_back(std::move(*it));
    owned.erase(gone, owned.end());
  }
}

// --- scenes -------------------------------------------------------------------

GameObject* Runtime::Find(std::string_view path) const { return scenes_.Find(path); }

// --- frame ----------------------------------------------------------------------

void Runtime::Frame(double realDelta) {
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  } inFrame(inFrame_);
  clock_.BeginFrame(realDelta);
  mainThread_.Drain();

  auto starting = std::move(pendingStart_);
  pendingStart_.clear();
  for (auto& ref : starting) {
    Behaviour* b = ref.Get();
    if (!b) continue;
    b->startQueued_ = false;
    if (b->started_ || !b->IsActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }

  ForEachSystem([](System& sys) { sys.EarlyUpdate(); });
  const int steps = clock_.TakeFixedSteps(maxFixedSteps_);
  for (int s = 0; s < steps; ++s) {
    clock_.AdvanceFixed();
    ForEachSystem([](System& sys) { sys.BeforeFixedStep(); });
    WalkPhase(0, Behaviour::kIdleFixed, &Behaviour::FixedUpdate);
    ForEachSystem([](System& sys) { sys.FixedStep(Clock::kFixedStep); });
  }

  scheduler_.RunDue();
  WalkPhase(1, Behaviour::kIdleUpdate, &Behaviour::Update);
  routines_.ResumeDue();
  ForEachSystem([](System& sys) { sys.Update(); });
  WalkPhase(2, Behaviour::kIdleLate, &Behaviour::LateUpdate);
  ForEachSystem([](System& sys) { sys.LateUpdate(); });

  scenes_.ApplyPending();
  FreeDestroyed();
}

void Runtime::OrderChanged() {
  ++g_changes;
  for (PhaseList& phase : phases_) phase.stale = true;
}

void Runtime::IdleChanged() {
  ++g_changes;
  for (PhaseList& phase : phases_) phase.stale = phase.candidatesStale = true;
}

void Runtime::WalkPhase(std::size_t index, unsigned char idleBit, void (Behaviour::*call)()) {
  PhaseList& phase = phases_[index];
  if (phase.candidatesStale) {
    phase.candidates.clear();
    for (Behaviour* b : behaviours_)
      if (b && !(b->idlePhases_ & idleBit)) phase.candidates.push_back(b);
    phase.candidatesStale = false;
    phase.stale = true;
  }
  if (phase.stale) {
    phase.members.clear();
    // Only what can run: the content of every level but the one played sits
    // switched off in the play scene, and walking it was most of the frame.
    for (Behaviour* b : phase.candidates)
      if (!b->destroyed_ && b->enabled_ && b->owner_->ActiveInHierarchy()) phase.members.push_back(b);
    std::stable_sort(phase.members.begin(), phase.members.end(),
                     [](const Behaviour* a, const Behaviour* b) { return a->priority_ < b->priority_; });
    phase.stale = false;
  }
  // Behaviours made during the walk join at the next one, as they did when
  // the walk went over every behaviour; ones destroyed during it stay in
  // memory until the end of the frame and are passed over.
  const std::size_t n = phase.members.size();
  bool foundIdle = false;
  // Each behaviour lies wherever it was allocated: with tens of thousands the
  // walk waits on memory at every one unless the ones a few steps ahead are
  // fetched while this one runs. Until something in the walk switches an
  // object or a behaviour (which marks the list stale) every member is known
  // to be alive, enabled and active, so its object need not be read at all.
  constexpr std::size_t kAhead = 12;
  Behaviour* const* members = phase.members.data();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(members[i + kAhead]);
    Behaviour* b = members[i];
    if (!b->started_) continue;
    if (phase.stale && (b->destroyed_ || !b->enabled_ || !b->owner_->ActiveInHierarchy())) continue;
    (b->*call)();
    if (b->idlePhases_ & idleBit) foundIdle = true;
  }
  if (foundIdle) phase.stale = phase.candidatesStale = true;
}

void Runtime::FreeDestroyed() {
  if (compactBehaviours_)
    for (PhaseList& phase : phases_)
      std::erase_if(phase.candidates, [](const Behaviour* b) { return b->destroyed_; });
  graveyard_.clear();
  if (!compactBehaviours_) return;
  compactBehaviours_ = false;
  std::size_t out = 0;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (!behaviours_[i]) continue;
    behaviours_[i]->slot_ = out;
    behaviours_[out++] = behaviours_[i];
  }
  behaviours_.resize(out);
}

void Runtime::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->awoken_) b->OnApplicationQuit();
  }
  ForEachSystem([](System& sys) { sys.OnQuit(); });
  events_.Emit("quit");
}

}  // namespace engine

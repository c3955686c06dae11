/*
 * Keeps the family's count, its visible pups and their needs in step with the day, bedtime, fire
 * and houses. Initialize copies the editor references, fills the pool and hands out places; after
 * that, outside events change a flag or the count, and the manager passes the result on to the
 * active pups. A pup's warmth at night depends on its sleep slot, so slots are assigned before
 * warmth is applied, and PupsChanged is raised after both. Update handles only what runs with
 * time, the healing and the chatter.
 */
#include "family/FamilyRuntimeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Sfx.h"
#include "family/PupRuntimeActor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMesh.h"

namespace Quillmere::Recovered {

namespace {

// About 137.5 degrees in radians; turning by it from place to place keeps the pups from lining up
// in rows.
constexpr float kGoldenAngle = 2.3999631f;
constexpr float kNavSnapDistance = 3.0f;

// Formation numbers without a FamilyConfig.
constexpr float kDefaultSlotSpacing = 0.7f;
constexpr float kDefaultSlotBehind = 1.4f;
constexpr float kDefaultWanderNoise = 0.6f;
constexpr float kDefaultWanderNoiseSpeed = 1.0f;
constexpr engine::FloatRange kDefaultChatter{0.9f, 2.2f};

}  // namespace

// ---------------------------------------------------------------- start-up

void FamilyRuntimeManager::Initialize() {
  if (ready) return;
  runtimePool = pool;
  runtimeMama = mama;
  PupRuntimePool* p = runtimePool.Get();
  // Without a pool `ready` stays false, so the next entry point tries the whole start-up again.
  if (!p) {
    engine::Log::Error("FamilyRuntimeManager needs PupRuntimePool", this);
    return;
  }
  p->Initialize(gameConfig ? gameConfig->startPups : p->InitiallyActive());
  // Counts the pups the pool really activated, which may be fewer than were asked for.
  totalPups = int64_t(p->Active().size());
  if (const SleepSlotRegistry* registry = slots.Get()) fireSlots = registry->fireSlots;
  AssignSlots();
  lastGrowthDay = 1;
  // Set before PupsChanged is raised, so a listener that calls back in does not start the
  // initialisation again.
  ready = true;
  ApplyWarmth();
  PupsChanged.Raise();
}

void FamilyRuntimeManager::Start() { Initialize(); }

void FamilyRuntimeManager::SetFireWarmth(bool warm) {
  Initialize();
  // The flag starts as true and Initialize has applied it, so a first report of a warm fire
  // changes nothing.
  if (warm == fireWarm) return;
  fireWarm = warm;
  ApplyWarmth();
}

// Doubles the family once for each day since the last growth: 3 pups on day 1 become 6, 12 and 24
// by day 4. A day already reached does nothing, so repeated calls do not grow the family twice.
void FamilyRuntimeManager::BeginDay(int day) {
  Initialize();
  if (!ready || lastGrowthDay >= day) return;
  const int64_t cap = gameConfig && gameConfig->maxTotalPups > 0
                          ? gameConfig->maxTotalPups
                          : std::numeric_limits<int64_t>::max();
  // A family above the cap is cut down to it. The loop compares with half the cap before doubling,
  // so the product cannot overflow: with a cap of 20, 12 is more than 10 and goes straight to 20.
  int64_t size = std::min(totalPups, cap);
  // A family of 0 stays 0, so there is nothing to double over the remaining days.
  for (int d = lastGrowthDay; d < day && size < cap && size > 0; ++d)
    size = size > cap / 2 ? cap : size * 2;
  lastGrowthDay = day;
  if (size > totalPups && sounds) Sfx::PlayUI(sounds->stgNewPups);
  // The count takes its full new value at once, but at most 64 pups appear in this call; with 10
  // shown and room for 100, a family of 100 shows 74.
  SetTotalPups(size, kMaxActivationsPerDay);
}

int FamilyRuntimeManager::SetTotalPups(int64_t total, int maxActivations) {
  Initialize();
  PupRuntimePool* p = runtimePool.Get();
  if (!p) return 0;
  totalPups = std::max<int64_t>(0, total);
  // The smallest limit wins: 500 pups, a pool of 80 and a visible cap of 40 show 40.
  const int64_t visibleCap = gameConfig ? gameConfig->visiblePupCap : p->Capacity();
  // Data may hold a negative cap: no pup is shown then, rather than releasing forever.
  const int64_t target =
      std::max<int64_t>(0, std::min({totalPups, int64_t(p->Capacity()), visibleCap}));

  int changes = 0;
  // Only one of the two loops can have work to do. A pool that refuses ends its loop, which would
  // otherwise never finish.
  while (int64_t(p->Active().size()) < target && changes < maxActivations) {
    PupRuntimeActor* acquired = nullptr;
    if (!p->TryAcquire(NearMama(2.0f), engine::Quat(1, 0, 0, 0), acquired)) break;
    ++changes;
  }
  while (int64_t(p->Active().size()) > target && changes < maxActivations) {
    if (!p->ReleaseOldest()) break;
    ++changes;
  }
  if (changes == 0) return 0;
  // Acquiring and releasing shift the pups' positions in the active list, so places are renumbered
  // before warmth is worked out from them.
  AssignSlots();
  ApplyWarmth();
  PupsChanged.Raise();
  return changes;
}

void FamilyRuntimeManager::RestoreProgress(int64_t savedPups, int savedDay) {
  Initialize();
  if (!ready) return;
  // Growth resumes from the saved day, so days already counted in the saved size are not doubled
  // again.
  lastGrowthDay = std::max(1, savedDay);
  // No activation limit here: the whole visible family comes back in one call.
  SetTotalPups(savedPups, std::numeric_limits<int>::max());
  // SetTotalPups stays silent when no pup was activated or released, so this tells listeners about
  // a restored count in that case too.
  PupsChanged.Raise();
}

void FamilyRuntimeManager::NotifyPupNeedsRestored() { PupsChanged.Raise(); }

void FamilyRuntimeManager::SetBedtime(bool value) {
  Initialize();
  if (bedtime == value) return;
  // Set before the pups are told, because IsWarmFor looks at sleep slots only while this is true.
  bedtime = value;
  if (FamilyMamaLink* link = MamaLink()) {
    if (value) link->GoToBed();
    else link->WakeUp();
  }
  PupRuntimePool* p = runtimePool.Get();
  if (!p) return;
  for (const auto& ref : p->Active()) {
    PupRuntimeActor* pup = ref.Get();
    if (!pup) continue;
    if (value) pup->GoToSleep(SleepPosition(pup->SleepSlot()), IsWarmFor(pup));
    else pup->WakeUp();
  }
  // The rule for warmth has just switched between day and night, so each pup's flag is worked out
  // again.
  ApplyWarmth();
}

void FamilyRuntimeManager::ResetNeeds() {
  Initialize();
  PupRuntimePool* p = runtimePool.Get();
  if (!p) return;
  for (const auto& ref : p->Active())
    if (PupRuntimeActor* pup = ref.Get()) pup->SetFed(false);
  ApplyWarmth();
  PupsChanged.Raise();
}

void FamilyRuntimeManager::OnPupFed(PupRuntimeActor* pup, bool cooked) {
  if (!pup) return;
  pup->SetFed(true);
  float multiplier = 1.0f;
  // A cooked meal never counts for less than a raw one: a configured 0.5 is used as 1.
  if (cooked && foodConfig) multiplier = std::max(1.0f, foodConfig->cookedMealMultiplier);
  pup->ReceiveFood(config.Get(), multiplier);
  PupsChanged.Raise();
}

void FamilyRuntimeManager::SetHouses(engine::Component* value) {
  if (!value || !dynamic_cast<IHouseSleepSlots*>(value)) return;
  // Sleepers and warmth stay as they are until RefreshSleepPlaces is called.
  houses = value;
}

void FamilyRuntimeManager::RefreshSleepPlaces() {
  PupRuntimePool* p = runtimePool.Get();
  if (!ready || !p) return;
  ApplyWarmth();
  // A new house shifts the later slots: with 4 shelter places slot 5 lies by the fire, with 6 it
  // lies indoors. Sleeping pups are therefore sent to bed again.
  if (bedtime) {
    for (const auto& ref : p->Active())
      if (PupRuntimeActor* pup = ref.Get())
        pup->GoToSleep(SleepPosition(pup->SleepSlot()), IsWarmFor(pup));
  }
  PupsChanged.Raise();
}

// ---------------------------------------------------------------- places

engine::Vec3 FamilyRuntimeManager::Near(const engine::Vec3& centre, float radius) const {
  // Picks a random point in a flat disc at the centre's height, then moves it to the mesh if there
  // is some within 3 units; otherwise the point is used as drawn. A negative radius gives the
  // centre.
  const float r = std::max(radius, 0.0f);
  const engine::Vec2 u = engine::Random::InsideUnitCircle();
  const engine::Vec3 candidate = centre + engine::Vec3(r * u.x, 0.0f, r * u.y);
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(candidate, hit, kNavSnapDistance, engine::NavMesh::AllAreas))
    return hit.position;
  return candidate;
}

engine::Vec3 FamilyRuntimeManager::NearMama(float radius) const {
  const engine::Transform* m = runtimeMama.Get();
  return Near(m ? m->Position() : GetTransform().Position(), radius);
}

engine::Vec3 FamilyRuntimeManager::NearHome(float radius) const {
  return Near(HomePosition(), radius);
}

engine::Vec3 FamilyRuntimeManager::HomePosition() const {
  const engine::Transform* home = homeAnchor.Get();
  return home ? home->Position() : GetTransform().Position();
}

engine::Vec3 FamilyRuntimeManager::SlotPosition(int slot, float seed, float time) const {
  const engine::Transform* m = runtimeMama.Get();
  const engine::Vec3 origin = m ? m->Position() : GetTransform().Position();
  // Without Mama the formation hangs on the manager's position and the world axes.
  const engine::Vec3 back = m ? -m->Forward() : -engine::Vec3Forward;
  const engine::Vec3 side = m ? m->Right() : engine::Vec3Right;
  const FamilyConfig* c = config.Get();
  const float spacing = c ? c->slotSpacing : kDefaultSlotSpacing;
  const float behind = c ? c->slotBehind : kDefaultSlotBehind;
  const float noise = c ? c->wanderNoise : kDefaultWanderNoise;
  const float speed = c ? c->wanderNoiseSpeed : kDefaultWanderNoiseSpeed;
  // A sunflower spiral behind Mama; each place drifts sideways with the pup's own phase.
  const float angle = float(slot) * kGoldenAngle + seed;
  // The square root keeps the pups evenly spread as the family grows. With the default spacing
  // slot 0 sits 1.4 behind Mama, and slot 4 has radius 1.4, so it lies 0 to 2.8 behind her. Far
  // slots can reach past her to the front.
  const float r = std::sqrt(float(std::max(slot, 0))) * spacing;
  const float b = std::cos(angle) * r + behind;
  const float s = std::sin(angle) * r + noise * std::sin(speed * time + seed);
  return origin + back * b + side * s;
}

// Tries the houses, then the fire, then the ground. With 4 shelter and 3 fire places, slot 2 is
// indoors, slot 5 is fire place 1, and slot 9 sleeps on the ground within 5 * 0.3 + 1.5 = 3 of
// home.
engine::Vec3 FamilyRuntimeManager::SleepPosition(int slot) const {
  const int shelter = ShelterSlots();
  if (const IHouseSleepSlots* h = Houses(); h && slot >= 0 && slot < shelter) {
    engine::Vec3 position(0.0f);
    if (h->TryGetSleepSlot(slot, position)) return position;
  }
  const int f = slot - shelter;
  if (f >= 0 && f < int(fireSlots.size()))
    if (const engine::Transform* place = fireSlots[size_t(f)].Get()) return place->Position();
  // This place is random, so two calls for the same slot give different points. A shelter slot
  // without a usable place also ends here, with radius 1.5.
  return NearHome(float(std::max(f, 0)) * 0.3f + 1.5f);
}

bool FamilyRuntimeManager::IsWarmFor(const PupRuntimeActor* pup) const {
  if (!pup) return false;
  // By day the fire alone decides, wherever the pup is.
  if (!bedtime) return fireWarm;
  const int s = pup->SleepSlot();
  if (InShelter(s)) {
    if (fireWarm) return true;
    const IHouseSleepSlots* h = Houses();
    return h && h->SlotKeepsWarm(s);
  }
  // A pup on the bare ground is cold at night even while the fire burns.
  return HasFireSlot(s) && fireWarm;
}

// ---------------------------------------------------------------- queries

FamilyMamaLink* FamilyRuntimeManager::MamaLink() const {
  const engine::Transform* m = runtimeMama.Get();
  if (!m) return nullptr;
  for (const auto& c : m->GetGameObject().Components())
    if (auto* link = dynamic_cast<FamilyMamaLink*>(c.get()); link && !c->IsDestroyed()) return link;
  return nullptr;
}

IHouseSleepSlots* FamilyRuntimeManager::Houses() const {
  // Null both for no reference and for a component without the interface, so callers need one
  // check only.
  return dynamic_cast<IHouseSleepSlots*>(houses.Get());
}

int FamilyRuntimeManager::ShelterSlots() const {
  const IHouseSleepSlots* h = Houses();
  // A negative capacity would push slot 0 past the first fire places, so it counts as no shelter.
  return h ? std::max(0, h->SleepCapacity()) : 0;
}

bool FamilyRuntimeManager::HasFireSlot(int slot) const {
  const int f = FireIndex(slot);
  // An entry whose object is gone is no place, which matches SleepPosition sending that pup to the
  // ground.
  return f >= 0 && f < int(fireSlots.size()) && fireSlots[size_t(f)];
}

int FamilyRuntimeManager::VisiblePups() const {
  const PupRuntimePool* p = runtimePool.Get();
  return p ? int(p->Active().size()) : 0;
}

int FamilyRuntimeManager::FedCount() const {
  const PupRuntimePool* p = runtimePool.Get();
  if (!p) return 0;
  int n = 0;
  for (const auto& ref : p->Active())
    if (const PupRuntimeActor* pup = ref.Get(); pup && pup->Fed()) ++n;
  return n;
}

bool FamilyRuntimeManager::AllFed() const {
  const int visible = VisiblePups();
  // A family with nobody visible is not fed, and pups beyond the visible ones are not asked about.
  return visible > 0 && FedCount() == visible;
}

// ---------------------------------------------------------------- upkeep

void FamilyRuntimeManager::AssignSlots() {
  PupRuntimePool* p = runtimePool.Get();
  if (!p) return;
  int index = 0;
  for (const auto& ref : p->Active()) {
    if (PupRuntimeActor* pup = ref.Get()) {
      pup->SetSlot(index);
      pup->SetSleepSlot(index);
    }
    // Counts empty references too, so a slot number equals the pup's position in the active list.
    ++index;
  }
}

void FamilyRuntimeManager::ApplyWarmth() {
  PupRuntimePool* p = runtimePool.Get();
  if (!p) return;
  for (const auto& ref : p->Active())
    if (PupRuntimeActor* pup = ref.Get()) pup->SetWarm(IsWarmFor(pup));
}

void FamilyRuntimeManager::Update() {
  if (!ready) return;
  const float dt = engine::Time::Delta();
  Heal(dt);
  Chatter(dt);
}

void FamilyRuntimeManager::Heal(float dt) {
  const engine::Transform* m = runtimeMama.Get();
  const FamilyConfig* c = config.Get();
  const PupRuntimePool* p = runtimePool.Get();
  if (!m || !c || !p || c->mamaHealRadius <= 0 || c->mamaHealPerSecond <= 0) return;
  const engine::Vec3 centre = m->Position();
  // Squared lengths save a root: with radius 3, a pup 2 away on both x and z has 8 against 9 and
  // is healed. Height counts as well.
  const float radiusSq = c->mamaHealRadius * c->mamaHealRadius;
  const float amount = c->mamaHealPerSecond * dt;
  for (const auto& ref : p->Active()) {
    PupRuntimeActor* pup = ref.Get();
    if (!pup || !pup->Fed() || !pup->Warm()) continue;
    const engine::Vec3 d = pup->GetTransform().Position() - centre;
    if (glm::dot(d, d) <= radiusSq) pup->Heal(amount);
  }
}

void FamilyRuntimeManager::Chatter(float dt) {
  // Runs on while no pup is visible, so the first one to appear may be heard at once.
  nextChatter -= dt;
  const PupRuntimePool* p = runtimePool.Get();
  if (nextChatter > 0 || !p || p->Active().empty()) return;
  const FamilyConfig* c = config.Get();
  const engine::FloatRange range = c ? c->chatterInterval : kDefaultChatter;
  // The floor of 0.2 seconds keeps a zero interval from making a sound every frame. It is drawn
  // before the sounds are checked, so a missing library waits as well.
  nextChatter = engine::Random::Range(std::max(0.2f, range.min), std::max(0.2f, range.max));
  if (!sounds) return;
  const auto& visible = p->Active();
  if (PupRuntimeActor* pup = visible[size_t(engine::Random::Range(0, int(visible.size())))].Get())
    pup->PlayAmbient(sounds.Get());
}

}  // namespace Quillmere::Recovered

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::FamilyRuntimeManager);

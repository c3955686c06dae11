/*
 * Runs the house shop, the build mode and the record of owned houses. A bought house goes from
 * Free to Stored, then to Ghost while the player positions it and to Placed once confirmed;
 * cancelling returns it to Stored, or to its old spot if it was being moved. Update drives either
 * the ghost or the aim, and other components are suspended while a ghost is up. Sleep slots and
 * navigation are derived from the placed houses, so the operations that change these rebuild both
 * and then save.
 */
#include "economy/HouseManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actions/PupCarryState.h"
#include "core/GameplayVfxDirector.h"
#include "core/Sfx.h"
#include "economy/HouseSaveData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/MathUtil.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/storage/PlayerPrefs.h"

ENGINE_REGISTER_COMPONENT(Quillmere::Recovered::HouseManager);

namespace Quillmere::Recovered {
namespace {

using engine::Vec3;
namespace math = engine::math;

constexpr float kDefaultStep = 45;
constexpr engine::Color kNoConfigTint{1, 0, 0, 1};
constexpr float kBuiltEffectLift = 1.2f;

engine::Quat YawRotation(float degrees) {
  return math::AngleAxis(degrees, engine::Vec3Up);
}

float WrapDegrees(float degrees) {
  // The floor also lifts negative angles: -90 becomes 270, and 405 becomes 45. The clamp catches
  // rounding at either end.
  return std::clamp(degrees - std::floor(degrees / 360) * 360, 0.0f, 360.0f);
}

bool Finite(const HouseSaveEntry& e) {
  return std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z) && std::isfinite(e.yaw);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void HouseManager::Awake() {
  if (!config) engine::Log::Warning(kNoConfigWarning, this);
  // Done here so that the pools are ready when Start loads the record and looks up houses in them.
  for (const auto& pool : pools)
    if (HousePool* p = pool.Get()) p->Prepare();
  if (FamilyRuntimeManager* f = family.Get()) f->SetHouses(this);
  // A new balance can change what the player can afford, so it is passed on as a change of the
  // shop.
  if (CoinWallet* w = wallet.Get())
    walletChanged = w->Changed.Connect([this](int64_t) { Changed(); });
}

void HouseManager::Start() {
  Load();
  // Set only after Load: until then the pause and quit handlers must not save, or they would write
  // an empty record over the stored one. RebuildSleepSlots also tests it before it tells the
  // family, so it has to be set before that call.
  ready = true;
  RebuildSleepSlots();
  if (!placed.empty()) RebuildNavigation();
  Changed();
}

void HouseManager::Update() {
  if (IsPlacing())
    UpdateGhost(engine::Time::Delta(), false);
  else
    UpdateAim();
}

void HouseManager::OnDisable() {
  // Without this the ghost would stay up and the suspended components would stay off.
  if (IsPlacing()) CancelPlacement();
  SetPlayerFrozen(false);
}

void HouseManager::OnDestroy() {
  walletChanged.Disconnect();
}

void HouseManager::OnApplicationPause(bool paused) {
  if (paused && ready) Save();
}

void HouseManager::OnApplicationQuit() {
  if (ready) Save();
}

// ---------------------------------------------------------------- shop

void HouseManager::SetFreeOffer(std::string houseId) {
  freeOfferId = std::move(houseId);
  Changed();
}

bool HouseManager::IsFree(const HouseData* data) const {
  // An empty offer id means no offer, so it must not match a type whose own id is empty.
  return data && !freeOfferId.empty() && data->id == freeOfferId;
}

bool HouseManager::PupInHand() const {
  const engine::Component* c = pupInteractor.Get();
  // The interactor is held as a plain component and asked for PupCarryState at run time; one that
  // does not provide it counts as empty hands.
  const auto* state = c ? dynamic_cast<const PupCarryState*>(c) : nullptr;
  return state && state->IsCarryingPup();
}

bool HouseManager::WoodInHand() const {
  const WoodCarryController* wood = woodCarry.Get();
  return wood && wood->IsCarryingOrBusy();
}

const char* HouseManager::ShopBlockedReason() const {
  if (!config) return kNotSetUp;
  if (IsPlacing()) return kFinishPlacing;
  if (PupInHand()) return kPutPupDown;
  if (WoodInHand()) return kBurnWood;
  return nullptr;  // carried meat does not block the shop
}

HousePool* HouseManager::PoolFor(const HouseData* data) const {
  if (!data) return nullptr;
  // Pools are matched by the identity of the data record, not by comparing ids.
  for (const auto& ref : pools)
    if (HousePool* pool = ref.Get(); pool && pool->Data() == data) return pool;
  return nullptr;
}

int32_t HouseManager::CountOf(const HouseData* data, HouseState state) const {
  HousePool* pool = PoolFor(data);
  return pool ? pool->Count(state) : 0;
}

// Payment is the last check, so coins are taken only when nothing else can refuse the purchase. A
// null type finds no pool and is reported as sold out, which is why the price can be read further
// down without another test.
bool HouseManager::TryBuy(const HouseData* data, std::string& message, bool rewarded) {
  message.clear();
  HousePool* pool = PoolFor(data);
  HouseInstance* house = pool ? pool->First(HouseState::Free) : nullptr;
  if (!house) {
    message = kSoldOut;
    Play(purchaseFailSound, ListenerPosition());
    return false;
  }
  if (IsPlacing()) {
    message = kFinishPlacing;
    return false;
  }
  const bool free = IsFree(data);
  CoinWallet* w = wallet.Get();
  // In this order, so a free or rewarded house never costs coins.
  if (!free && !rewarded && !(w && w->TrySpend(data->price))) {
    message = kNotEnoughCoins;
    Play(purchaseFailSound, ListenerPosition());
    return false;
  }
  // The offer covers a single house and is used up here.
  if (free) freeOfferId.clear();
  house->SetState(HouseState::Stored);
  Play(purchaseSound, ListenerPosition());
  // Saved as Stored before build mode opens, so the purchase is kept even if the game ends during
  // placement.
  Save();
  Changed();
  HouseBought(house);
  BeginPlacement(house, false);
  return true;
}

bool HouseManager::StoreHouse(HouseInstance* house) {
  if (!house || house->State() != HouseState::Placed) return false;
  // The house leaves the list and is hidden before the rebuilds, because the sleep slots are read
  // from the list and the navigation from the walls still standing.
  RemovePlaced(*house);
  house->SetState(HouseState::Stored);
  house->Hide();
  SetAimed(nullptr);
  RebuildSleepSlots();
  RebuildNavigation();
  Save();
  Changed();
  return true;
}

// ---------------------------------------------------------------- aim

void HouseManager::SetAimed(HouseInstance* house) {
  if (aimed.Get() == house) return;
  aimed = house;
  AimedHouseChanged(house);
}

void HouseManager::UpdateAim() {
  // Real time keeps the aim working while game time is stopped, and the interval spares a raycast
  // on each frame.
  const float now = engine::Time::RealNow();
  if (now < nextAim) return;
  nextAim = now + kAimInterval;
  const engine::Camera* camera = aimCamera.Get();
  if (!camera || !config || placed.empty()) return SetAimed(nullptr);
  const engine::Transform& eye = camera->GetTransform();
  HouseInstance* found = nullptr;
  if (const auto hit =
          engine::Physics::Raycast(eye.Position(), eye.Forward(), config->houseMenuReach))
    if (hit->collider) {
      // The collider may sit on a child, so the search goes up to the house that holds it.
      found = hit->collider->GetGameObject().GetComponentInParent<HouseInstance>();
      if (found && found->State() != HouseState::Placed) found = nullptr;
    }
  SetAimed(found);
}

// ---------------------------------------------------------------- sleep slots

void HouseManager::RebuildSleepSlots() {
  // A single index runs through the placed houses in list order: capacities of 2 and 3 give 0 and
  // 1 to the first house and 2 to 4 to the second. Removing a house shifts the indices after it,
  // so the family has to refresh its places after a rebuild.
  sleepSlots.clear();
  for (const auto& ref : placed)
    if (HouseInstance* house = ref.Get())
      for (int32_t i = 0, n = house->Capacity(); i < n; ++i) sleepSlots.push_back({ref, i});
  sleepCapacityShown = int32_t(sleepSlots.size());
  if (FamilyRuntimeManager* f = family.Get(); f && ready) f->RefreshSleepPlaces();
}

bool HouseManager::TryGetSleepSlot(int index, Vec3& position) const {
  // The house may have gone since the last rebuild, so its reference is tested as well as the
  // index.
  if (index >= 0 && size_t(index) < sleepSlots.size())
    if (HouseInstance* house = sleepSlots[size_t(index)].house.Get())
      return house->TryGetSlot(sleepSlots[size_t(index)].slot, position);
  position = Vec3(0.0f);
  return false;
}

bool HouseManager::SlotKeepsWarm(int index) const {
  if (index < 0 || size_t(index) >= sleepSlots.size()) return false;
  const HouseInstance* house = sleepSlots[size_t(index)].house.Get();
  return house && house->KeepsPupsWarm();
}

// ---------------------------------------------------------------- player

void HouseManager::SetPlayerFrozen(bool freeze) {
  engine::FirstPersonController* controller = playerController.Get();
  // A repeated freeze stops here. Otherwise it would record the control already switched off as
  // the previous state, and the release would not give it back.
  if (!controller || freeze == frozen) return;
  frozen = freeze;
  if (freeze) {
    frozenPrevious = controller->CanControl();
    controller->SetCanControl(false);
  } else {
    controller->SetCanControl(frozenPrevious);
  }
}

Vec3 HouseManager::ListenerPosition() const {
  if (const engine::Camera* camera = aimCamera.Get()) return camera->GetTransform().Position();
  return GetTransform().Position();
}

void HouseManager::Play(const engine::AssetRef<AudioEvent>& sound, const Vec3& where) {
  Sfx::Play(sound, where);
}

// ---------------------------------------------------------------- build mode

Vec3 HouseManager::LookForward() const {
  const auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  Vec3 look(0.0f);
  if (const engine::Camera* camera = aimCamera.Get()) look = flat(camera->GetTransform().Forward());
  // Looking almost straight up or down leaves hardly any horizontal part, and normalizing that
  // would give a useless direction. The player's heading steps in, and +Z if that fails too.
  if (glm::dot(look, look) < 0.0001f) look = player ? flat(player->Forward()) : Vec3(0, 0, 1);
  if (glm::dot(look, look) < 0.0001f) return Vec3(0, 0, 1);
  return glm::normalize(look);
}

float HouseManager::InitialYaw(float lookYawDegrees, float step) {
  step = std::max(1.0f, step);
  // Turns the house opposite to the look and snaps it to a whole step: a look of 30 with a step of
  // 45 gives 210 / 45 = 4.67, rounded to 5, so 225. The lower limit of 1 prevents a division by
  // zero.
  return step * math::RoundToEven((lookYawDegrees + 180) / step);
}

void HouseManager::BeginPlacement(HouseInstance* house, bool moving) {
  if (!house) return;
  ghost = house;
  movingPlaced = moving;
  // Makes the first UpdateGhost jump to the target instead of gliding from wherever the house last
  // stood.
  ghostHasPosition = false;
  house->SetState(HouseState::Ghost);
  if (moving) {
    ghostYaw = house->Yaw();
  } else {
    const Vec3 look = LookForward();
    const float lookYaw = glm::degrees(std::atan2(look.x, look.z));
    ghostYaw = InitialYaw(lookYaw, config ? config->rotationStep : kDefaultStep);
  }
  house->ShowGhost(config ? config->invalidColor : kNoConfigTint);
  // Starts as not valid; the forced UpdateGhost below works out the real verdict and colour.
  // Without a config that call returns early and this stays.
  valid = false;
  invalidReason.clear();
  SetAimed(nullptr);
  Suspend();
  UpdateGhost(0, true);
  PlacementChanged(true);
  // Raised again after PlacementChanged, so a listener that gets ready on that signal still
  // receives the current verdict.
  ValidityChanged(valid, invalidReason);
}

bool HouseManager::PlaceStored(const HouseData* data) {
  if (IsPlacing()) return false;
  HousePool* pool = PoolFor(data);
  HouseInstance* house = pool ? pool->First(HouseState::Stored) : nullptr;
  if (!house) return false;
  BeginPlacement(house, false);
  return true;
}

bool HouseManager::MoveHouse(HouseInstance* house) {
  if (!house || house->State() != HouseState::Placed || IsPlacing()) return false;
  // The old pose is noted before the ghost moves the house; a cancel restores it, and a save
  // during the move writes it.
  moveFromPosition = house->GetTransform().Position();
  moveFromRotation = house->GetTransform().Rotation();
  // The placement rules are given this list, so a house left in it would count among its own
  // surroundings.
  RemovePlaced(*house);
  RebuildSleepSlots();
  BeginPlacement(house, true);  // the ghost's colliders are off: the old spot is open again
  RebuildNavigation();
  return true;
}

void HouseManager::Rotate() {
  HouseInstance* house = ghost.Get();
  if (!house) return;
  ghostYaw = WrapDegrees(ghostYaw + (config ? config->rotationStep : kDefaultStep));
  Play(rotateSound, house->GetTransform().Position());
  UpdateGhost(0, true);
}

bool HouseManager::Validate(const Vec3& center, const engine::Quat& rotation, HouseInstance& house,
                            float& groundY, const char*& reason) {
  if (!config) {
    groundY = center.y;
    reason = "";
    return false;
  }
  const HousePlacementRules::Surroundings around{config.Get(), homeAnchor.Get(), campfire.Get(),
                                                 placed};
  return rules.Validate(around, center, rotation, house, groundY, reason);
}

void HouseManager::UpdateGhost(float dt, bool forceRefresh) {
  HouseInstance* house = ghost.Get();
  if (!house || !config) return;
  const engine::Vec2 half = house->HalfExtents();
  // The longer half extent is used whatever the yaw: extents of 2 and 3 with a distance of 1.5 put
  // the centre 4.5 ahead.
  const float ahead = std::max(half.x, half.y) + config->ghostAheadDistance;
  const Vec3 origin = player      ? player->Position()
                      : aimCamera ? aimCamera->GetTransform().Position()
                                  : GetTransform().Position();
  const Vec3 target = origin + LookForward() * ahead;
  if (!ghostHasPosition) {
    ghostCenter = target;
    ghostHasPosition = true;
  } else if (dt > 0) {
    // The share of the remaining way depends on elapsed time, which makes the glide the same at
    // any frame rate. At speed 10 one step of 0.1 seconds leaves 37% of the way, and two of 0.05
    // leave 61% of 61%, also 37%.
    const float k = std::clamp(1 - std::exp(-config->ghostFollowSpeed * dt), 0.0f, 1.0f);
    ghostCenter.x += (target.x - ghostCenter.x) * k;
    ghostCenter.z += (target.z - ghostCenter.z) * k;
  }
  const engine::Quat rotation = YawRotation(ghostYaw);
  float groundY = ghostCenter.y;
  const char* reason = "";
  const bool nowValid = Validate(ghostCenter, rotation, *house, groundY, reason);
  // The height comes from the rules, which is why only x and z are eased above.
  ghostCenter.y = groundY;
  house->GetTransform().SetPositionAndRotation(ghostCenter, rotation);
  // This runs on each frame of build mode, so the colour and the listeners are touched only when
  // the verdict or its reason changes, or when the caller insists.
  if (forceRefresh || nowValid != valid || invalidReason != reason) {
    valid = nowValid;
    invalidReason = reason;  // allocates only when the reason changes
    house->SetGhostColor(valid ? config->validColor : config->invalidColor);
    ValidityChanged(valid, invalidReason);
  }
}

bool HouseManager::ConfirmPlacement() {
  HouseInstance* house = ghost.Get();
  if (!house) return false;
  UpdateGhost(0, true);  // the rules again, where the ghost stands now
  if (!valid) {
    Play(invalidSound, house->GetTransform().Position());
    return false;
  }
  // Placed before EndPlacement, so listeners told that build mode is over already find the house
  // standing.
  PutPlaced(*house, ghostCenter, YawRotation(ghostYaw));
  EndPlacement();
  const Vec3 at = house->GetTransform().Position();
  Play(placeSound, at);
  Play(builtSound, ListenerPosition());
  GameplayVfxDirector::Play(GameplayVfxCue::NewDay, at + Vec3(0, kBuiltEffectLift, 0));
  RebuildSleepSlots();
  RebuildNavigation();
  Save();
  Changed();
  HousePlaced(house);
  return true;
}

void HouseManager::CancelPlacement() {
  HouseInstance* house = ghost.Get();
  if (!house) return;
  // A moved house goes back to its noted pose, but to the end of the list, so its sleep slot
  // indices can differ from before. A new one stays owned and waits in stock.
  if (movingPlaced) {
    PutPlaced(*house, moveFromPosition, moveFromRotation);
  } else {
    house->SetState(HouseState::Stored);
    house->Hide();
  }
  EndPlacement();
  RebuildSleepSlots();
  RebuildNavigation();
  Save();
  Changed();
}

void HouseManager::PutPlaced(HouseInstance& house, const Vec3& position,
                             const engine::Quat& rotation) {
  house.GetTransform().SetPositionAndRotation(position, rotation);
  house.SetState(HouseState::Placed);
  house.ShowBuilt();
  placed.emplace_back(&house);
}

void HouseManager::RemovePlaced(const HouseInstance& house) {
  std::erase_if(placed,
                [&house](const engine::Ref<HouseInstance>& r) { return r.Get() == &house; });
}

void HouseManager::EndPlacement() {
  ghost = nullptr;
  movingPlaced = false;
  Resume();
  PlacementChanged(false);
}

void HouseManager::Suspend() {
  suspended.clear();
  for (const auto& ref : suspendWhilePlacing)
    if (engine::Component* c = ref.Get(); c && c->Enabled()) {
      c->SetEnabled(false);
      suspended.push_back(ref);
    }
}

void HouseManager::Resume() {
  for (const auto& ref : suspended)
    if (engine::Component* c = ref.Get()) c->SetEnabled(true);
  suspended.clear();
}

void HouseManager::RebuildNavigation() {
  // The built houses' walls are obstacles: pups walk round them and in through the door.
  engine::Physics::SyncTransforms();
  // The physics scene has just taken over the new transforms, so the rebuild sees the walls where
  // they now stand.
  if (engine::NavSystem* nav = GetWorld().FindSystem<engine::NavSystem>()) nav->Rebuild();
}

// ---------------------------------------------------------------- record

void HouseManager::Save() {
  // Without pools no stored house could be listed, and saving would put an empty record over the
  // existing one.
  if (pools.empty()) return;
  HouseSaveData data;
  const auto entryFor = [](HouseInstance& house, HouseState state, const Vec3& position,
                           const engine::Quat& rotation) {
    HouseSaveEntry e;
    if (const HouseData* type = house.Data())
      e.id = type->id;
    else if (const HousePool* pool = house.Pool())
      e.id = pool->GetGameObject().Name();
    e.index = house.PoolIndex();
    e.state = int32_t(state);
    e.x = position.x;
    e.y = position.y;
    e.z = position.z;
    e.yaw = WrapDegrees(math::EulerAngles(rotation).y);
    return e;
  };
  // Placed houses are written first and in list order; Load adds them in the order of the entries,
  // which keeps the sleep slot indices the same after a restart.
  for (const auto& ref : placed)
    if (HouseInstance* house = ref.Get()) {
      const engine::Transform& t = house->GetTransform();
      data.houses.push_back(entryFor(*house, HouseState::Placed, t.Position(), t.Rotation()));
    }
  for (const auto& poolRef : pools) {
    HousePool* pool = poolRef.Get();
    if (!pool) continue;
    for (const auto& ref : pool->Houses()) {
      HouseInstance* house = ref.Get();
      if (!house || (house->State() != HouseState::Stored && house->State() != HouseState::Ghost))
        continue;
      // A house being moved has left the placed list but is still written as Placed at its old
      // spot, so quitting halfway puts it back there. A ghost fresh from the stock is written as
      // Stored.
      if (movingPlaced && house == ghost.Get()) {
        data.houses.push_back(
            entryFor(*house, HouseState::Placed, moveFromPosition, moveFromRotation));
      } else {
        const engine::Transform& t = house->GetTransform();
        data.houses.push_back(entryFor(*house, HouseState::Stored, t.Position(), t.Rotation()));
      }
    }
  }
  // In the same flush as the new record, so the rejected text is never lost without its copy.
  if (rejectedRecord) {
    engine::PlayerPrefs::SetString(RejectedSaveKey, *rejectedRecord);
    rejectedRecord.reset();
  }
  engine::PlayerPrefs::SetString(SaveKey, data.ToJson());
  engine::PlayerPrefs::Save();
}

void HouseManager::Load() {
  if (!engine::PlayerPrefs::HasKey(SaveKey)) return;
  std::string text = engine::PlayerPrefs::GetString(SaveKey);
  // Ids cannot be resolved without a config, so the text is held back whole, and the next Save
  // copies it to RejectedSaveKey. Unreadable text and a different version are treated likewise.
  if (!config) {
    rejectedRecord = std::move(text);
    return;
  }
  const HouseReadResult read = HouseSaveData::FromJson(text);
  if (read.status == HouseReadResult::Status::Failed) {
    engine::Log::Warning(kUnreadableSaveWarning + read.failure, this);
    rejectedRecord = std::move(text);
    return;
  }
  if (read.status == HouseReadResult::Status::NotARecord) return;
  if (read.version != HouseSaveData::kVersion) {
    rejectedRecord = std::move(text);
    return;
  }
  for (const auto& item : read.entries) {
    if (!item) continue;
    const HouseSaveEntry& entry = *item;
    HousePool* pool = PoolFor(config->Find(entry.id));
    HouseInstance* house = pool ? pool->Get(entry.index) : nullptr;
    if (!house || house->State() != HouseState::Free) continue;  // the first entry wins
    // A house with another state or a coordinate that is not finite is still owned: it goes to the
    // stock and loses only its place.
    if (entry.state != int32_t(HouseState::Placed) || !Finite(entry)) {
      house->SetState(HouseState::Stored);
      house->Hide();
      continue;
    }
    // The saved pose is taken as it is, without asking the placement rules; Start rebuilds slots
    // and navigation once all entries are in.
    PutPlaced(*house, Vec3(entry.x, entry.y, entry.z), YawRotation(entry.yaw));
  }
}

#if BW_EDITOR_COMMANDS
void HouseManager::DebugClearSave() {
  // Only the stored text goes: the houses in memory stay as they are, and the next Save writes
  // them out again.
  engine::PlayerPrefs::DeleteKey(SaveKey);
}
#endif

}  // namespace Quillmere::Recovered

#include "platform/sdk/StandInScreen.h"

#include <algorithm>

namespace sdk {

StandInScreen& StandInScreen::Instance() {
  // Never destroyed: a banner view released at exit takes itself off the screen.
  static StandInScreen* const screen = new StandInScreen;
  return *screen;
}

uint64_t StandInScreen::Version() const {
  std::lock_guard lock(mutex);
  return version;
}

std::vector<ShownView> StandInScreen::Views() const {
  std::lock_guard lock(mutex);
  std::vector<ShownView> out;
  out.reserve(views.size());
  for (const auto& [key, view] : views) out.push_back(view);
  return out;
}

std::optional<ShownFullScreen> StandInScreen::FullScreen() const {
  std::lock_guard lock(mutex);
  return fullScreen;
}

bool StandInScreen::AnyVisible(std::string_view network, std::string_view kind) const {
  std::lock_guard lock(mutex);
  return std::any_of(views.begin(), views.end(), [&](const auto& entry) {
    const ShownView& v = entry.second;
    return v.network == network && v.kind == kind && v.visible && v.loaded;
  });
}

void StandInScreen::CloseFullScreen() {
  uint64_t id = 0;
  {
    std::lock_guard lock(mutex);
    if (fullScreen) id = fullScreen->id;
  }
  // Called with the lock released, because EndFullScreen takes it again. If another ad took the
  // slot in between, the id no longer matches and that ad stays up.
  if (id) EndFullScreen(id);
}

void StandInScreen::SetView(const std::string& key, const ShownView& view) {
  std::lock_guard lock(mutex);
  ++version;
  // A linear search that replaces in place, so an updated view keeps its position in the order
  // Views returns.
  for (auto& [k, v] : views)
    if (k == key) {
      v = view;
      return;
    }
  views.emplace_back(key, view);
}

void StandInScreen::RemoveView(const std::string& key) {
  std::lock_guard lock(mutex);
  ++version;
  std::erase_if(views, [&](const auto& entry) { return entry.first == key; });
}

uint64_t StandInScreen::BeginFullScreen(ShownFullScreen ad, std::function<void()> close) {
  std::lock_guard lock(mutex);
  // A refused ad's close callback is dropped without being run.
  if (fullScreen) return 0;
  ++version;
  // Ids start at 1 and are not reused, which leaves 0 to mean refusal. After ad 1 ends the next is
  // 2, so a late EndFullScreen(1) does nothing.
  ad.id = nextId++;
  fullScreen = std::move(ad);
  onClose = std::move(close);
  return fullScreen->id;
}

void StandInScreen::EndFullScreen(uint64_t id) {
  std::function<void()> close;
  {
    std::lock_guard lock(mutex);
    if (!fullScreen || fullScreen->id != id) return;
    ++version;
    fullScreen.reset();
    // The slot is emptied before the callback runs, so the callback may begin another ad and a
    // second end returns early.
    close = std::move(onClose);
    onClose = nullptr;
  }
  if (close) close();  // outside the lock: it schedules the network's notifications
}

void StandInScreen::MarkRewarded(uint64_t id) {
  std::lock_guard lock(mutex);
  if (fullScreen && fullScreen->id == id) {
    fullScreen->rewarded = true;
    ++version;
  }
}

bool StandInScreen::IsShowing(uint64_t id) const {
  std::lock_guard lock(mutex);
  return fullScreen && fullScreen->id == id;
}

void StandInScreen::Reset() {
  // Declared before the lock so that it is destroyed after the unlock; whatever the callback
  // captured is then released outside the mutex. The callback itself is not run.
  std::function<void()> dropped;
  std::lock_guard lock(mutex);
  ++version;
  views.clear();
  fullScreen.reset();
  dropped = std::move(onClose);
  onClose = nullptr;
}

}  // namespace sdk

/*
 * Holds the device settings for the whole process in one shared state behind static methods.
 * Single values are atomics, so reading or setting one needs no lock; the URL record and the
 * browser command share a mutex. OpenURL checks an address, records it, and only then starts a
 * browser if a command is set.
 */
#include "platform/device/Device.h"

#include <atomic>
#include <mutex>

#include "platform/device/detail/MemInfo.h"
#include "platform/device/detail/UrlLauncher.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

constexpr int kFallbackMemoryMB = 4096;

// Memory is read on the first call and kept, so ResetForTests restores the same figure without
// reading again. When the read yields nothing, the fallback is kept instead.
int MeasuredMemoryMB() {
  static const int measured = device::ReadMemTotalMB().value_or(kFallbackMemoryMB);
  return measured;
}

// Atomics: the ad stand-ins ask for reachability from their own threads.
struct DeviceState {
  std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
  std::atomic<int> memoryMB{MeasuredMemoryMB()};
  std::atomic<int> sleepTimeout{Device::kSystemSetting};
  std::atomic<bool> quitRequested{false};

  std::mutex urlMutex;  // guards the two below
  std::vector<std::string> openedUrls;
  std::string browserCommand;
};

// Built on first use, which C++ makes thread-safe, so callers need not care about initialisation
// order between source files.
DeviceState& State() {
  static DeviceState state;
  return state;
}

}  // namespace

NetworkReachability Device::InternetReachability() {
  return State().reachability.load();
}
void Device::SetReachability(NetworkReachability r) {
  State().reachability.store(r);
}

int Device::SystemMemorySizeMB() {
  return State().memoryMB.load();
}
void Device::SetSystemMemorySizeMB(int megabytes) {
  State().memoryMB.store(megabytes);
}

int Device::SleepTimeout() {
  return State().sleepTimeout.load();
}
void Device::SetSleepTimeout(int timeout) {
  State().sleepTimeout.store(timeout);
}

bool Device::OpenURL(std::string_view url) {
  if (!device::IsWebUrl(url)) {
    Log::Warning("Refused to open a URL that is not a plain http or https address: " +
                 std::string(url));
    return false;
  }
  std::string browser;
  {
    // The lock covers only the record and a copy of the command. Launching happens after its
    // release, so starting a process does not hold up other threads that need the list.
    DeviceState& state = State();
    std::lock_guard<std::mutex> lock(state.urlMutex);
    // Recorded before the launch, so an address whose browser fails to start still appears in
    // OpenedURLs().
    state.openedUrls.emplace_back(url);
    browser = state.browserCommand;
  }
  if (browser.empty()) return true;
  std::string error;
  if (device::LaunchUrl(browser, std::string(url), error)) return true;
  Log::Warning("Could not start " + browser + " to open " + std::string(url) + " (" + error + ")");
  return false;
}

// Returns a copy, because another thread may append to the list once the lock is released.
std::vector<std::string> Device::OpenedURLs() {
  DeviceState& state = State();
  std::lock_guard<std::mutex> lock(state.urlMutex);
  return state.openedUrls;
}

void Device::SetBrowserCommand(std::string program) {
  DeviceState& state = State();
  std::lock_guard<std::mutex> lock(state.urlMutex);
  state.browserCommand = std::move(program);
}

// Only raises a flag and returns; the caller keeps running until something polls QuitRequested().
void Device::Quit() {
  State().quitRequested.store(true);
}
bool Device::QuitRequested() {
  return State().quitRequested.load();
}

void Device::ResetForTests() {
  DeviceState& state = State();
  state.reachability.store(NetworkReachability::ReachableViaLocalAreaNetwork);
  state.memoryMB.store(MeasuredMemoryMB());
  state.sleepTimeout.store(kSystemSetting);
  state.quitRequested.store(false);
  std::lock_guard<std::mutex> lock(state.urlMutex);
  state.openedUrls.clear();
  state.browserCommand.clear();
}

}  // namespace engine

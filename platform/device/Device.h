#pragma once
// What the game asks of the device: network reachability, memory size, screen sleep, opening a
// web page and quitting. Every value is settable, so tests and the headless driver can play any
// device; the defaults describe this machine.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

class Device {
 public:
  static NetworkReachability InternetReachability();  // default: via local area network
  static void SetReachability(NetworkReachability reachability);

  static int SystemMemorySizeMB();  // default: MemTotal of /proc/meminfo, else 4096
  static void SetSystemMemorySizeMB(int megabytes);

  // Seconds of inactivity before the screen dims, or one of these.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;  // the default
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);

  // Accepts only http and https URLs without blanks or control characters; each accepted URL is
  // recorded, and handed to the browser command when one is set. False for a refused URL or a
  // browser that could not be started.
  static bool OpenURL(std::string_view url);
  static std::vector<std::string> OpenedURLs();  // accepted URLs, oldest first
  // Program that opens a URL given as its only argument (started directly, never through a
  // shell), e.g. "xdg-open" in the window. Empty (the default): URLs are only recorded.
  static void SetBrowserCommand(std::string program);

  static void Quit();  // asks the app loop to end the run
  static bool QuitRequested();

  static void ResetForTests();  // every value back to its default, records cleared
};

}  // namespace engine

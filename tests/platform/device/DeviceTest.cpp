/*
 * Checks the machine facts and settings that Device keeps for the whole process, the parser behind
 * its memory size, and the opening of web addresses. That state is static and shared by the tests,
 * so the DeviceTest fixture resets it around each of them. An address given to OpenURL is either
 * refused with a warning or recorded in OpenedURLs. BrowserTest also sets a script as the browser
 * command and reads back from a file what the script was given.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/detail/MemInfo.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;
using engine::Device;
using engine::NetworkReachability;

namespace {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset here as well as in TearDown, so a test neither inherits state nor leaves any behind.
    // The log is cleared because tests count its warnings.
    Device::ResetForTests();
    engine::Log::Clear();
  }
  void TearDown() override { Device::ResetForTests(); }
};

TEST_F(DeviceTest, StartsAsThisMachineAndTakesWhateverTheTestSets) {
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  // The expected size comes from the same reader, with 4096 where it finds nothing, so the test
  // holds on any machine.
  EXPECT_EQ(Device::SystemMemorySizeMB(), engine::device::ReadMemTotalMB().value_or(4096));
  EXPECT_GT(Device::SystemMemorySizeMB(), 0);
  EXPECT_EQ(Device::SleepTimeout(), Device::kSystemSetting);
  EXPECT_FALSE(Device::QuitRequested());

  Device::SetReachability(NetworkReachability::NotReachable);
  Device::SetSystemMemorySizeMB(1024);
  Device::SetSleepTimeout(Device::kNeverSleep);
  Device::Quit();
  // Leaves one recorded address, so that the empty list after the reset means something.
  ASSERT_TRUE(Device::OpenURL("https://example.org"));
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(Device::SystemMemorySizeMB(), 1024);
  EXPECT_EQ(Device::SleepTimeout(), Device::kNeverSleep);
  EXPECT_TRUE(Device::QuitRequested());

  Device::ResetForTests();
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Device::SystemMemorySizeMB(), engine::device::ReadMemTotalMB().value_or(4096));
  EXPECT_EQ(Device::SleepTimeout(), Device::kSystemSetting);
  EXPECT_FALSE(Device::QuitRequested());
  EXPECT_TRUE(Device::OpenedURLs().empty());
}

TEST(MemInfo, ReadsMemTotalInMegabytes) {
  struct Case {
    const char* text;
    std::optional<int> megabytes;
  };
  // Kilobytes are divided by 1024 and rounded down: 16318456 / 1024 is 15935.99, giving 15935, and
  // 1023 gives 0. The line may stand anywhere and lack its newline, but a missing, non-numeric or
  // negative value gives no result instead of zero.
  const Case cases[] = {
      {"MemTotal:       16318456 kB\nMemFree:  1000 kB\n", 15935},
      {"MemFree:  1000 kB\nMemTotal: 1048576 kB", 1024},
      {"MemTotal: 1023 kB\n", 0},
      {"MemAvailable: 2048 kB\n", std::nullopt},
      {"MemTotal: lots kB\n", std::nullopt},
      {"MemTotal: -5 kB\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::device::ParseMemTotalMB(c.text), c.megabytes) << c.text;
  EXPECT_EQ(engine::device::ReadMemTotalMB("/no/such/meminfo"), std::nullopt);
}

TEST_F(DeviceTest, RecordsWebUrlsAndRefusesEverythingElse) {
  struct Case {
    const char* url;
    bool accepted;
  };
  // The scheme must be http or https in either case, followed by "//" and something more. Spaces,
  // line breaks and non-ASCII characters are refused wherever they stand, and so is text that a
  // browser could take for an option.
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/Terms?x=1&y=2#top", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:help@example.org", false},
      {"ftp://example.org", false},
      {"--help", false},
      {"http:/example.org", false},
      {"https://", false},
      {" https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--new-window", false},
      {"https://exämple.org", false},
      {"", false},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // Cleared for each case, so the count below belongs to this address alone.
    engine::Log::Clear();
    EXPECT_EQ(Device::OpenURL(c.url), c.accepted) << c.url;
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), c.accepted ? 0u : 1u) << c.url;
    if (c.accepted) expected.emplace_back(c.url);
  }
  // Accepted addresses are kept in order and exactly as written, capitals included.
  EXPECT_EQ(Device::OpenedURLs(), expected);
}

// The browser stand-in writes how many arguments it got and the first one.
class BrowserTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The process id keeps test runs going on at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("bw-device-" + std::to_string(getpid()));
    fs::create_directories(folder);
    script = folder / "browser.sh";
    // $0 is the script's own path, so the output lands beside it. It is written under another name
    // and then renamed, so WaitForOutput never sees a half-written .out file.
    std::ofstream(script)
        << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  void TearDown() override {
    DeviceTest::TearDown();
    fs::remove_all(folder);
  }
  // The script may still be running when OpenURL returns, so this polls for up to 500 * 10 ms = 5
  // seconds and gives nothing if no file appears.
  std::optional<std::string> WaitForOutput() const {
    const fs::path out = script.string() + ".out";
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!fs::exists(out)) return std::nullopt;
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path folder;
  fs::path script;
};

TEST_F(BrowserTest, GetsTheUrlAsOneArgumentWithoutAShell) {
  // Every byte here means something to a shell; none of it may run.
  const std::string url = "https://example.org/?q=a;touch${IFS}pwned&b=$(id)`id`|x'\"<>";
  Device::SetBrowserCommand(script.string());
  ASSERT_TRUE(Device::OpenURL(url));
  // The leading 1 is the argument count: a shell would have split or rewritten the text.
  EXPECT_EQ(WaitForOutput(), "1|" + url);
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(BrowserTest, AMissingBrowserIsReportedNotHidden) {
  Device::SetBrowserCommand((folder / "no-such-browser").string());
  EXPECT_FALSE(Device::OpenURL("https://example.org"));
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
  // Unlike a refused address, one whose browser fails to start is still recorded.
  EXPECT_EQ(Device::OpenedURLs(), std::vector<std::string>{"https://example.org"});
}

}  // namespace

/*
 * Vets web addresses and passes them to an external program. LaunchUrl does not check the address
 * itself, so callers run IsWebUrl first, as Device::OpenURL does. Success means the program
 * started, not that a page opened.
 */
#include "platform/device/detail/UrlLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine::device {

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebUrl(std::string_view url) {
  size_t rest = 0;
  if (StartsWithIgnoringCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithIgnoringCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (url.size() == rest) return false;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // Refuses controls, space, DEL and all non-ASCII bytes; such characters have to arrive
    // percent-encoded.
    if (byte <= 0x20 || byte >= 0x7f) return false;
  }
  return true;
}

bool LaunchUrl(const std::string& program, const std::string& url, std::string& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The browser helper must not read the game's terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Returns the error number directly instead of setting errno, and looks the program up in PATH
  // when its name has no slash.
  const int code = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (code != 0) {
    error = std::strerror(code);
    return false;
  }
  // Reap the helper whenever it ends, so no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace engine::device

/*
 * Finds the memory total in meminfo text, line by line, and converts it from kB to whole
 * megabytes; an unreadable file, a missing line or a bad number gives nothing.
 */
#include "platform/device/detail/MemInfo.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "platform/math/Numbers.h"

namespace engine::device {

std::optional<int> ParseMemTotalMB(std::string_view meminfo) {
  constexpr std::string_view kLabel = "MemTotal:";
  size_t start = 0;
  while (start < meminfo.size()) {
    size_t end = meminfo.find('\n', start);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(start, end - start);
    // For a last line without a newline this lands past the end, which stops the loop.
    start = end + 1;
    if (!line.starts_with(kLabel)) continue;
    line.remove_prefix(kLabel.size());
    if (const size_t unit = line.rfind("kB"); unit != std::string_view::npos)
      line = line.substr(0, unit);
    const auto kilobytes = numbers::ParseInt64(line);
    if (!kilobytes || *kilobytes <= 0) return std::nullopt;
    // Rounds down: 2000000 kB gives 1953. Larger results than int can hold are capped below.
    const int64_t megabytes = *kilobytes / 1024;
    if (megabytes > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(megabytes);
  }
  return std::nullopt;
}

std::optional<int> ReadMemTotalMB(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseMemTotalMB(text.str());
}

}  // namespace engine::device

#pragma once
// Reading the machine's memory size from /proc/meminfo.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::device {

// Megabytes of the "MemTotal:" line (given in kB), or nothing when the text has none.
std::optional<int> ParseMemTotalMB(std::string_view meminfo);
std::optional<int> ReadMemTotalMB(const std::filesystem::path& file = "/proc/meminfo");

}  // namespace engine::device

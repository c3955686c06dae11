#pragma once
// The analytics SDK: custom events with typed parameters, in the order given.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

struct AnalyticsParameter {
  using Value = std::variant<std::string, double, int64_t>;
  std::string name;
  Value value;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void LogEvent(std::string_view name,
                        const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace sdk

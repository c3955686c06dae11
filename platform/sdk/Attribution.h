#pragma once
// The attribution SDK: ad-revenue records.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

// The attribution SDK's identifier for MAX mediation.
inline constexpr std::string_view kMediationNetworkApplovinMax = "applovin_max_sdk";

struct AdRevenueRecord {
  std::string monetizationNetwork;
  std::string mediationNetwork;
  double revenue = 0;
  std::string currency;
  std::vector<std::pair<std::string, std::string>> additionalParameters;  // in order
};

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void LogAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace sdk

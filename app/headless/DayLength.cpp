/*
 * Adds up the phases of one day, with an answer from the built-in defaults prepared first. A
 * missing file or a read error returns that prepared answer with a note; a clean read replaces
 * only the total.
 */
#include "app/headless/DayLength.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/engine/Asset.h"
#include "platform/engine/Json.h"

namespace headless {
namespace {

// The day's phases as the record declares them, with the record's code defaults.
struct DayPhases {
  float morningSec = 120;
  float afternoonSec = 105;
  float eveningSec = 75;
  template <class V>
  void Fields(V& v) {
    v("morningSec", morningSec);
    v("afternoonSec", afternoonSec);
    v("eveningSec", eveningSec);
  }
};

struct AssetFile {
  std::string type;
  DayPhases fields;
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("fields", fields);
  }
};

// Each phase is clamped before it is added, so a negative one counts as nothing instead of
// shortening the others: 120, -5 and 75 give 195.
double Total(const DayPhases& p) {
  return double(std::max(0.0f, p.morningSec)) + std::max(0.0f, p.afternoonSec) +
         std::max(0.0f, p.eveningSec);
}

}  // namespace

DayLength ReadDayLength() {
  const std::string file = engine::Assets::Root() + "/DayCycleConfig.json";
  // With the defaults this is 120 + 105 + 75 = 300 seconds.
  DayLength out{Total(DayPhases{}), {}};
  std::ifstream in(file);
  if (!in) {
    out.note = "no " + file + ": the default day length";
    return out;
  }
  std::stringstream text;
  text << in.rdbuf();
  AssetFile asset;
  const auto errors =
      engine::ReadFieldsFromJson(text.str(), [&](engine::FieldVisitor& v) { asset.Fields(v); });
  // One error discards the whole asset, including phases that were read without trouble, so the
  // total never mixes the two sources.
  if (!errors.empty()) {
    out.note = file + ": " + errors.front() + "; the default day length";
    return out;
  }
  out.seconds = Total(asset.fields);
  return out;
}

}  // namespace headless

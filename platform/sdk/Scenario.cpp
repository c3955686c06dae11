/*
 * Turns a scenario's JSON into a Scenario struct. LoadScenario finds and reads the file,
 * ParseScenario parses the text, and ReadFields fills a default-constructed Scenario section by
 * section, so whatever the JSON omits keeps its default. The helpers report bad values by
 * throwing; ParseScenario turns that into false plus a message, and the caller's Scenario is
 * replaced only after everything has been read.
 */
#include "platform/sdk/Scenario.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Asset.h"

namespace sdk {
namespace {

using Json = nlohmann::json;

// An absent key and an explicit null both leave the default in out. A value of the wrong type
// makes get throw, which ParseScenario reports.
template <class T>
void Read(const Json& j, const char* key, T& out) {
  if (auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<T>();
}

// Unlike Read, null has a meaning here: it clears the text, so a scenario can switch off an error,
// while an absent key leaves out as it was.
void ReadOptionalText(const Json& j, const char* key, std::optional<std::string>& out) {
  if (auto it = j.find(key); it != j.end()) {
    if (it->is_string())
      out = it->get<std::string>();
    else if (it->is_null())
      out.reset();
    else
      throw std::runtime_error(std::string(key) + " must be a text or null");
  }
}

// The match is exact and case-sensitive, so "Worker" is rejected rather than falling back to a
// default.
Delivery DeliveryFrom(const std::string& text) {
  if (text == "worker") return Delivery::Worker;
  if (text == "inline") return Delivery::Inline;
  if (text == "held") return Delivery::Held;
  throw std::runtime_error("delivery must be worker, inline or held, not '" + text + "'");
}

ConsentStatus StatusFrom(const std::string& text) {
  if (text == "Unknown") return ConsentStatus::Unknown;
  if (text == "NotRequired") return ConsentStatus::NotRequired;
  if (text == "Required") return ConsentStatus::Required;
  if (text == "Obtained") return ConsentStatus::Obtained;
  throw std::runtime_error("consent status '" + text + "' is unknown");
}

void ReadNetwork(const Json& j, NetworkScenario& n) {
  Read(j, "initLatency", n.initLatency);
  Read(j, "loadLatency", n.loadLatency);
  Read(j, "fill", n.fill);
  Read(j, "displayFails", n.displayFails);
  // Adds or overwrites single formats; those not listed get the general fill through FillFor.
  if (auto it = j.find("formatFill"); it != j.end())
    for (const auto& [format, chance] : it->items()) n.formatFill[format] = chance.get<double>();
}

// Keys not looked up here are ignored, so a misspelt one silently keeps its default. A section
// that is not an object, such as "cloud": null, also changes nothing, because find on a non-object
// returns end().
void ReadFields(const Json& f, Scenario& s) {
  if (auto it = f.find("delivery"); it != f.end())
    s.delivery = DeliveryFrom(it->get<std::string>());
  Read(f, "seed", s.seed);
  if (auto c = f.find("cloud"); c != f.end()) {
    Read(*c, "initLatency", s.cloud.initLatency);
    ReadOptionalText(*c, "initError", s.cloud.initError);
    Read(*c, "fetchLatency", s.cloud.fetchLatency);
    ReadOptionalText(*c, "fetchThrows", s.cloud.fetchThrows);
    if (auto o = c->find("origin"); o != c->end()) {
      const int origin = o->get<int>();
      // Checked before the cast, which would otherwise accept a number that matches no
      // ConfigOrigin.
      if (origin < 0 || origin > 2) throw std::runtime_error("cloud origin must be 0, 1 or 2");
      s.cloud.origin = static_cast<ConfigOrigin>(origin);
    }
    if (auto v = c->find("values"); v != c->end()) {
      // A given "values" object replaces the whole set instead of merging into it.
      s.cloud.values.clear();
      for (const auto& [key, value] : v->items()) {
        if (value.is_boolean())
          s.cloud.values[key] = value.get<bool>();
        else if (value.is_number())
          s.cloud.values[key] = value.get<double>();
        else if (value.is_string())
          s.cloud.values[key] = value.get<std::string>();
        else
          throw std::runtime_error("remote value '" + key + "' must be a bool, number or text");
      }
    }
  }
  if (auto c = f.find("consent"); c != f.end()) {
    Read(*c, "latency", s.consent.latency);
    if (auto st = c->find("status"); st != c->end())
      s.consent.status = StatusFrom(st->get<std::string>());
    Read(*c, "formAvailable", s.consent.formAvailable);
    ReadOptionalText(*c, "updateError", s.consent.updateError);
    ReadOptionalText(*c, "loadError", s.consent.loadError);
    Read(*c, "answerSeconds", s.consent.answerSeconds);
    Read(*c, "userConsents", s.consent.userConsents);
  }
  if (auto m = f.find("max"); m != f.end()) {
    ReadNetwork(*m, s.max);
    Read(*m, "networkName", s.max.networkName);
    Read(*m, "revenue", s.max.revenue);
    Read(*m, "errorCode", s.max.errorCode);
    Read(*m, "errorName", s.max.errorName);
  }
  if (auto a = f.find("admob"); a != f.end()) {
    ReadNetwork(*a, s.admob);
    Read(*a, "valueMicros", s.admob.valueMicros);
    Read(*a, "currencyCode", s.admob.currencyCode);
    Read(*a, "errorMessage", s.admob.errorMessage);
    Read(*a, "reportsNothing", s.admob.reportsNothing);
    if (auto list = a->find("adapters"); list != a->end()) {
      // The list replaces the built-in adapter, so an empty list leaves no adapters at all.
      s.admob.adapters.clear();
      for (const Json& e : *list) {
        AdMobAdapterStatus adapter;
        Read(e, "className", adapter.className);
        Read(e, "ready", adapter.ready);
        Read(e, "description", adapter.description);
        s.admob.adapters.push_back(std::move(adapter));
      }
    }
  }
  if (auto fs = f.find("fullScreen"); fs != f.end()) {
    Read(*fs, "autoCloseSeconds", s.fullScreen.autoCloseSeconds);
    Read(*fs, "rewardSeconds", s.fullScreen.rewardSeconds);
  }
}

}  // namespace

// A format's own entry wins even when it is 0: with fill 0.5 and formatFill {"banner": 0},
// "banner" gives 0 and "mrec" gives 0.5.
double NetworkScenario::FillFor(std::string_view format) const {
  auto it = formatFill.find(format);
  return it != formatFill.end() ? it->second : fill;
}

bool ParseScenario(std::string_view json, Scenario& out, std::string& error) {
  // With exceptions off, malformed text yields a discarded value, which is not an object and so
  // fails the next test.
  const Json doc = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return error = "not a JSON object", false;
  Scenario parsed;
  try {
    ReadFields(doc.contains("fields") ? doc.at("fields") : doc, parsed);
  } catch (const std::exception& e) {
    return error = e.what(), false;
  }
  // The name comes from the caller, not the JSON: LoadScenario sets it beforehand and it must
  // survive the assignment below.
  parsed.name = out.name;
  out = std::move(parsed);
  return true;
}

bool LoadScenario(std::string_view name, Scenario& out, std::string& error) {
  // Names stay inside the assets folder, as every asset name does.
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/' ||
      name.find('\\') != std::string_view::npos)
    return error = "scenario name '" + std::string(name) + "' is not allowed", false;
  // A slash inside the name is allowed and selects a subfolder: "ads/slow" reads sdk/ads/slow.json
  // under the assets root.
  const std::string path = engine::Assets::Root() + "/sdk/" + std::string(name) + ".json";
  std::ifstream in(path);
  if (!in) return error = "no stand-in scenario '" + std::string(name) + "' (" + path + ")", false;
  std::stringstream text;
  text << in.rdbuf();
  Scenario parsed;
  parsed.name = std::string(name);
  if (!ParseScenario(text.str(), parsed, error)) {
    // ParseScenario has put the bare reason in error; the scenario's name is added in front of it.
    error = "stand-in scenario '" + std::string(name) + "': " + error;
    return false;
  }
  out = std::move(parsed);
  return true;
}

}  // namespace sdk

/*
 * Plays one run of a scene and turns it into a JSON summary and an exit code. The data folder and
 * the script are checked before the world is built, so a mistake there costs no scene load; then
 * the scene loads, the script plays and the run continues to its requested length. Two closures
 * share the summary: record adds what the runner and the world show, and finish adds the log, the
 * verdict and the wall time. The log, the data root and the random generator belong to the
 * process, so runs may follow one another but must not overlap.
 */
#include "app/headless/HeadlessRun.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/headless/DayLength.h"
#include "app/headless/JsonLines.h"
#include "app/headless/Script.h"
#include "app/headless/ScriptRunner.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/World.h"
#include "platform/math/Numbers.h"
#include "platform/math/Random.h"
#if BW_HEADLESS_STORAGE
#include "platform/storage/PlayerPrefs.h"
#endif
#if BW_HEADLESS_SDK
#include "platform/sdk/Journal.h"
#include "platform/sdk/StandIns.h"
#endif

namespace headless {
namespace {

using Json = nlohmann::ordered_json;

// The formatted text is parsed back into a JSON value, so it has to be valid JSON itself: parse
// throws on anything else.
Json Number(double value) {
  return Json::parse(engine::numbers::FormatDouble(value));
}

// Puts back what a run changes in the process, so in-process runs do not leak into each other.
class ProcessStateGuard {
 public:
  ProcessStateGuard() : dataRoot(engine::Assets::DataRoot()) {}
  ~ProcessStateGuard() {
    // The sink refers to a local of RunHeadless, so it must not stay installed once the run is
    // over.
    engine::Log::SetSink(nullptr);
    engine::Log::SetEcho(false);
    engine::Assets::SetDataRoot(dataRoot);
  }

 private:
  std::string dataRoot;
};

}  // namespace

// Script text passed in directly wins over a file. With neither, text is left untouched and the
// call succeeds; the callers pass an empty string, so the run goes on with an empty script.
bool ReadScript(const HeadlessOptions& o, std::string& text, std::string& error) {
  if (o.scriptText) {
    text = *o.scriptText;
    return true;
  }
  if (!o.scriptFile) return true;
  std::stringstream buffer;
  if (*o.scriptFile == "-") {
    buffer << std::cin.rdbuf();
  } else {
    std::ifstream in(*o.scriptFile);
    if (!in) return error = "cannot read the script '" + *o.scriptFile + "'", false;
    buffer << in.rdbuf();
  }
  text = buffer.str();
  return true;
}

RunOutcome RunHeadless(const HeadlessOptions& o, std::ostream& console) {
  const auto wallStart = std::chrono::steady_clock::now();
  // Declared ahead of the other resources, so it is destroyed after them, and the early returns
  // restore the process state too.
  ProcessStateGuard guard;
  // The counts and messages in the summary are read from this log, so entries of an earlier run
  // have to go first.
  engine::Log::Clear();
  engine::Log::SetEcho(!o.quiet);

  Json summary = Json::object();
  summary["scene"] = engine::utf8::EscapeInvalid(o.scene);
  summary["ok"] = false;  // placeholders keep the keys in reading order
  summary["error"] = nullptr;
  RunOutcome outcome;
  // Each return of this function goes through here. The log is read at this moment, so whatever
  // the world logs while it is being destroyed afterwards is not in the summary. An empty failure
  // text means success and exit code 0; any other text gives 1.
  auto finish = [&](const std::string& failure) {
    // Errors quote outside text (script lines, data, the scene name): escaped, so the summary
    // is always valid JSON.
    const std::string error = engine::utf8::EscapeInvalid(failure);
    outcome.error = error;
    outcome.exitCode = error.empty() ? 0 : 1;
    summary["ok"] = error.empty();
    summary["error"] = error.empty() ? Json(nullptr) : Json(error);
    summary["warnings"] = engine::Log::Count(engine::LogLevel::Warning);
    summary["errors"] = engine::Log::Count(engine::LogLevel::Error);
    Json messages = Json::array();
    for (const engine::LogEntry& e : engine::Log::Entries())
      if (e.level != engine::LogLevel::Info) {
        Json m = {{"level", LogLevelName(e.level)}, {"message", e.message}};
        if (!e.context.empty()) m["context"] = e.context;
        messages.push_back(std::move(m));
      }
    summary["messages"] = std::move(messages);
    summary["wallSeconds"] =
        Number(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    // Log messages go in unescaped, so bytes that are not valid UTF-8 are replaced here; the
    // default handler would throw.
    outcome.summary = summary.dump(2, ' ', false, Json::error_handler_t::replace);
    return outcome;
  };

  if (o.dataDir) {
    if (!std::filesystem::is_directory(*o.dataDir))
      return finish("--data: '" + *o.dataDir + "' is not a folder");
    engine::Assets::SetDataRoot(*o.dataDir);
  }
  std::ofstream jsonlFile;
  // Declared outside the block below because the log sink and the runner use it for the rest of
  // the run.
  std::optional<JsonLines> jsonLines;
  if (o.jsonlFile) {
    jsonlFile.open(*o.jsonlFile, std::ios::trunc);
    if (!jsonlFile) return finish("--jsonl: cannot write '" + *o.jsonlFile + "'");
    jsonLines.emplace(jsonlFile);
    engine::Log::SetSink([&jsonLines](const engine::LogEntry& e) { jsonLines->Log(e); });
  }
  std::string scriptText, error;
  if (!ReadScript(o, scriptText, error)) return finish(error);
  ScriptParseResult parsed = ParseScript(scriptText);
  if (!parsed.ok()) return finish("script " + parsed.error);

  double runSeconds = o.seconds.value_or(0);
  if (o.day) {
    const DayLength day = ReadDayLength();
    if (!day.note.empty()) engine::Log::Info(day.note);
    // --seconds can lengthen a day but not cut it short: with a day of 300 seconds, 400 plays 400
    // and 100 plays 300.
    runSeconds = std::max(runSeconds, day.seconds);
    summary["daySeconds"] = Number(day.seconds);
  }
  const bool lengthGiven = o.frames || o.seconds || o.day;
  // The single default frame applies only when there is neither a length nor a script command. A
  // script or a time length gives 0, since those decide the end themselves, and --frames 10 gives
  // 10.
  const uint64_t runFrames =
      o.frames.value_or(lengthGiven || !parsed.script.commands.empty() ? 0 : 1);

#if BW_HEADLESS_SDK
  // Every run starts the SDKs afresh, so in-process runs never see each other's ads.
  sdk::StandIns::Reset();
  if (o.sdkScenario && !sdk::StandIns::UseScenario(*o.sdkScenario, error))
    return finish("--sdk: " + error);
  summary["sdkScenario"] = sdk::StandIns::Current().name;
#else
  // Refused instead of ignored, so that a plain run is not mistaken for the scenario that was
  // asked for.
  if (o.sdkScenario || o.journal) return finish("--sdk/--journal: this build has no SDK stand-ins");
#endif

  engine::WorldOptions worldOptions;
  if (const auto seed = o.RandomSeed()) engine::Random::Seed(*seed);
  if (const auto seed = o.OrderSeed()) worldOptions.orderSeed = *seed;
  // This is the shared flag as given, while the next two are the seeds in effect: --seed 7
  // --order-seed 9 reports 7, 9 and 7.
  summary["seed"] = o.seed ? Json(*o.seed) : Json(nullptr);
  summary["orderSeed"] = o.OrderSeed() ? Json(*o.OrderSeed()) : Json(nullptr);
  summary["randomSeed"] = o.RandomSeed() ? Json(*o.RandomSeed()) : Json(nullptr);
  // Declared after jsonLines and so destroyed before it: what the world logs on its way down still
  // finds the sink's target alive.
  engine::World world(worldOptions);

#if BW_HEADLESS_STORAGE
  if (o.prefsFile) engine::PlayerPrefs::Open(*o.prefsFile);
  for (const auto& [key, value] : o.presetInts) engine::PlayerPrefs::SetInt(key, value);
  const engine::Connection savePrefs = engine::PlayerPrefs::SaveWhenQuitting(world);
#else
  if (o.prefsFile || !o.presetInts.empty())
    return finish("--prefs/--pref: this build has no preference store");
#endif

  ScriptRunner runner(world, o.dt, console);
  if (jsonLines) runner.SetJsonLines(&*jsonLines);
  // Used after a failed scene load as well as after a run, so the summary has the same keys in
  // both cases.
  auto record = [&] {
    summary["frames"] = runner.Frames();
    // Formatted as a float, because widening to double first would show extra digits: 0.1f would
    // read 0.10000000149011612.
    summary["dt"] = Json::parse(engine::numbers::FormatFloat(o.dt));
    summary["scaledSeconds"] = Number(runner.ScaledSeconds());
    summary["realSeconds"] = Number(runner.RealSeconds());
    summary["timeScale"] = Number(world.GetTime().timeScale);
    summary["objects"] = world.ObjectCount();
    summary["quitRequested"] = world.QuitRequested();
    Json dumps = Json::array();
    for (const Dump& d : runner.Dumps())
      dumps.push_back({{"line", d.line},
                       {"target", engine::utf8::EscapeInvalid(d.target)},
                       {"state", Json::parse(d.json)}});
    summary["dumps"] = std::move(dumps);
#if BW_HEADLESS_SDK
    if (o.journal) {
      Json journal = Json::array();
      for (const sdk::JournalEntry& e : sdk::Journal::Entries())
        journal.push_back({{"sdk", e.sdk},
                           {"kind", e.kind},
                           {"name", e.name},
                           {"args", e.args},
                           {"thread", e.thread}});
      summary["sdkJournal"] = std::move(journal);
    }
#endif
  };

  if (!world.LoadScene(o.scene)) {
    record();
    const std::string failure = "scene '" + o.scene + "' did not load: " + world.LastSceneError();
    // The runner has not started at this point, so the load failure is written to the record here.
    if (jsonLines) jsonLines->Failure(failure);
    return finish(failure);
  }
  // The run length is only played out when the script succeeded.
  const bool ran = runner.Run(parsed.script) && runner.RunUntil(runFrames, runSeconds);
  // Taken before Quit, so quitRequested tells whether the run itself asked to quit and objects
  // counts the scene as the run left it.
  record();
  world.Quit();  // quit handlers run (the preference store flushes) even after a failed script
#if BW_HEADLESS_STORAGE
  // Closed only after Quit, because the save connected above happens while quitting.
  engine::PlayerPrefs::Close();
#endif
  return finish(ran ? std::string() : runner.Error());
}

}  // namespace headless

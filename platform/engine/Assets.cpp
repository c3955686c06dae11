/*
 * Turns asset names into shared objects held in one process-wide table. LoadAny answers from that
 * table first; otherwise it checks the name, then tries NAME.json and, failing that, the
 * registered extensions. A JSON record starts from the code defaults of its factory and has the
 * file's fields written over them. Callers receive plain pointers while the table keeps ownership,
 * so a pointer lasts until its name is unloaded or replaced. Factories and loaders must be
 * registered before the first load that needs them.
 */
#include <filesystem>
#include <map>

#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/detail/JsonFieldIO.h"
#include "platform/engine/detail/LoadFault.h"

namespace engine {
namespace {

struct AssetState {
  std::string dataRoot = BRINDLEWICK_DATA_DIR;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> loaded;
  std::map<std::string, Assets::Factory, std::less<>> factories;
  std::vector<std::pair<std::string, Assets::Loader>> loaders;  // by extension, in order added
  // Works as a stack: a name is pushed before its file is read and popped afterwards.
  std::vector<std::string> loading;                             // to refuse reference cycles
};

// Built on first call, so registrations that run during static initialisation find it ready
// whichever source file is initialised first.
AssetState& State() {
  static AssetState s;
  return s;
}

std::unique_ptr<Asset> LoadRecordFile(const std::string& path, const std::string& name,
                                      std::string& error) {
  detail::Json doc;
  if (!detail::ReadJsonFile(path, doc, error)) return nullptr;
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
    error = path + ": an asset file needs a \"type\"";
    return nullptr;
  }
  // Strict on purpose of the data: a misspelt "feilds" fails the load here instead of quietly
  // leaving every field at its default.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "type" && it.key() != "fields") {
      error = path + ": unknown key '" + it.key() + "'";
      return nullptr;
    }
  const std::string type = doc["type"].get<std::string>();
  std::unique_ptr<Asset> asset = Assets::CreateRecord(type);
  if (!asset) {
    error = path + ": unknown asset type '" + type + "'";
    return nullptr;
  }
  static const detail::Json emptyFields = detail::Json::object();
  const detail::Json& fields = doc.contains("fields") ? doc["fields"] : emptyFields;
  detail::JsonFieldReader reader(fields, /*rejectUnknownFields=*/true, nullptr);
  reader.BeginRecord();
  asset->VisitFields(reader);
  reader.EndRecord();
  // One bad field rejects the whole record, so a half-filled one is not returned; the first error
  // is the one reported.
  if (!reader.Errors().empty()) {
    const std::string& fault = reader.Errors().front();
    error = detail::HasFaultChain(fault) ? detail::LocateFault(path + " asset '" + name + "'", fault)
                                         : path + ": asset '" + name + "' " + fault;
    return nullptr;
  }
  return asset;
}

}  // namespace

// Paths are built from the root at load time, so assets already loaded stay as they are.
void Assets::SetDataRoot(std::string folder) { State().dataRoot = std::move(folder); }
const std::string& Assets::DataRoot() { return State().dataRoot; }
std::string Assets::Root() { return State().dataRoot + "/assets"; }

// Checks the name part by part. "audio/chop_01" gives "audio" and "chop_01" and passes; "audio/"
// ends with start equal to the size, which yields an empty last part and fails.
bool Assets::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

const Asset* Assets::Find(std::string_view name) {
  auto it = State().loaded.find(name);
  return it == State().loaded.end() ? nullptr : it->second.get();
}

const Asset* Assets::LoadAny(std::string_view name, const AssetType& type, std::string* error) {
  std::string localError;
  std::string& err = error ? *error : localError;
  AssetState& s = State();
  // Comes before the name check, so an asset added in code is found even under a name that could
  // not be a file.
  if (const Asset* found = Find(name)) {
    if (type.accepts(found)) return found;
    err = "asset '" + std::string(name) + "' is not of the expected type";
    return nullptr;
  }
  if (!IsSafeName(name)) {
    err = "asset name '" + std::string(name) + "' is not a plain name inside the assets folder";
    return nullptr;
  }
  // If a refers to b and b back to a, the second request for a finds it here and fails instead of
  // recursing without end.
  for (const auto& l : s.loading)
    if (l == name) {
      err = "asset '" + std::string(name) + "' refers to itself";
      return nullptr;
    }

  const std::string base = Root() + "/" + std::string(name);
  std::unique_ptr<Asset> asset;
  s.loading.emplace_back(name);
  if (std::filesystem::exists(base + ".json")) {
    asset = LoadRecordFile(base + ".json", std::string(name), err);
  } else {
    bool tried = false;
    for (const auto& [ext, loader] : s.loaders) {
      const std::string path = base + ext;
      if (!std::filesystem::exists(path)) continue;
      tried = true;
      asset = loader(path, err);
      if (!asset && err.empty()) err = path + ": cannot be loaded";
      // The first registered extension with an existing file decides; if its loader fails, later
      // ones are not tried.
      break;
    }
    if (!tried) err = "asset '" + std::string(name) + "' not found in " + Root();
  }
  // Popped before the failure check, so a failed load can be requested again.
  s.loading.pop_back();
  if (!asset) return nullptr;
  // An asset of the wrong type is freed here and not stored, so a later request reads the file
  // again.
  if (!type.accepts(asset.get())) {
    err = "asset '" + std::string(name) + "' is not of the expected type";
    return nullptr;
  }
  asset->assetName = std::string(name);
  const Asset* raw = asset.get();
  s.loaded[std::string(name)] = std::move(asset);
  return raw;
}

// The asset must not be null. Storing under a name in use destroys the previous asset.
void Assets::AddAny(std::string_view name, std::unique_ptr<Asset> asset) {
  asset->assetName = std::string(name);
  State().loaded[std::string(name)] = std::move(asset);
}

void Assets::Unload(std::string_view name) {
  auto it = State().loaded.find(name);
  if (it != State().loaded.end()) State().loaded.erase(it);
}

void Assets::UnloadAll() { State().loaded.clear(); }

void Assets::RegisterFactory(std::string typeName, Factory factory) {
  State().factories[std::move(typeName)] = std::move(factory);
}

// Makes a new object on each call, owned by the caller; an unknown type name gives null.
std::unique_ptr<Asset> Assets::CreateRecord(std::string_view typeName) {
  auto it = State().factories.find(typeName);
  return it == State().factories.end() ? nullptr : it->second();
}

void Assets::RegisterLoader(std::string extension, Loader loader) {
  State().loaders.emplace_back(std::move(extension), std::move(loader));
}

}  // namespace engine

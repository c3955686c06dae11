#include "core/PupConfig.h"

#include <memory>

#include "platform/engine/Log.h"

namespace Quillmere {
namespace {

// Weak, so an unloaded record is noticed and loaded again rather than read after it is gone.
engine::AssetRef<PupConfig> sharedRecord;
bool warnedMissing = false;  // for the whole process

// Registered under a name no data file can shadow by accident, so the assets own it like any
// other and an unload of everything drops it too.
constexpr std::string_view builtInName = "PupConfig (built-in defaults)";

}  // namespace

const PupConfig& PupConfig::Shared() {
  if (const PupConfig* cached = sharedRecord.Get()) return *cached;
  if (const PupConfig* loaded = engine::Assets::TryLoad<PupConfig>(ResourcesPath)) {
    sharedRecord = loaded;
    return *loaded;
  }
  if (!warnedMissing) {
    warnedMissing = true;
    engine::Log::Warning(
        "PupConfig: Assets/Resources/PupConfig.asset is missing; pups use built-in defaults. "
        "Run Tools > Brindlewick > Install Pup Config.");
  }
  auto defaults = std::make_unique<PupConfig>();
  defaults->SetHideAndDontSave(true);
  const PupConfig& builtIn = engine::Assets::Add(builtInName, std::move(defaults));
  sharedRecord = &builtIn;
  return builtIn;
}

void PupConfig::ResetSharedForTests() {
  if (sharedRecord && sharedRecord->HideAndDontSave()) engine::Assets::Unload(builtInName);
  sharedRecord.Reset();
}

void PupConfig::ResetMissingWarningForTests() {
  warnedMissing = false;
}

}  // namespace Quillmere

ENGINE_REGISTER_ASSET(Quillmere::PupConfig);

#include "core/SfxLibrary.h"

namespace Quillmere {
namespace {
// Weak: an unloaded bank leaves the place empty rather than dangling.
engine::AssetRef<SfxLibrary>& ActiveRef() {
  static engine::AssetRef<SfxLibrary> active;
  return active;
}
}  // namespace

// A bank is "enabled" for as long as it exists, which for a loaded asset is from its load to its
// unload: so the first bank to load wins, and a later one only takes over once the first is gone
// and the later one is loaded again.
SfxLibrary::SfxLibrary() {
  if (!ActiveRef()) ActiveRef() = engine::AssetRef<SfxLibrary>(this);
}

SfxLibrary::~SfxLibrary() {
  if (ActiveRef().Get() == this) ActiveRef().Reset();
}

const SfxLibrary* SfxLibrary::Active() {
  return ActiveRef().Get();
}

void SfxLibrary::SetActive(const SfxLibrary* library) {
  ActiveRef() = engine::AssetRef<SfxLibrary>(library);
}

}  // namespace Quillmere

ENGINE_REGISTER_ASSET(Quillmere::SfxLibrary);

#pragma once
// What the day cycle asks of the campfire: the fire level to save and a saved level to put back.
// The campfire implements it on its component and the scene data names that component in the day
// cycle's `warmth` reference, so the family's folder needs nothing from the campfire's.

namespace Quillmere::Recovered {

class CampfireLevelLink {
 public:
  virtual float CurrentLevel() const = 0;
  // A saved level; the campfire clamps it to its range and ignores one that is not finite.
  virtual void RestoreLevel(float savedLevel) = 0;

 protected:
  ~CampfireLevelLink() = default;
};

}  // namespace Quillmere::Recovered

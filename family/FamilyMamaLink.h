#pragma once
// What the family asks of Mama besides her transform (whose position, forward and right set the
// formation and the healing radius). Mama's controller implements this on her object; the family
// finds it on the object its `mama` reference names. An object without it still anchors the
// formation, but bedtime then moves only the pups.

namespace Quillmere::Recovered {

class FamilyMamaLink {
 public:
  virtual void GoToBed() = 0;  // bedtime began: walk to bed and sleep
  virtual void WakeUp() = 0;   // the new day began

 protected:
  ~FamilyMamaLink() = default;
};

}  // namespace Quillmere::Recovered

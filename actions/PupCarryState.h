#pragma once
// Whether the player holds a pup: the house shop stays shut while one is carried. The pup
// interactor implements it; the house manager finds it on the component its editor field names,
// so economy code never depends on how pups are carried.

namespace Quillmere::Recovered {

class PupCarryState {
 public:
  virtual bool IsCarryingPup() const = 0;

 protected:
  ~PupCarryState() = default;
};

}  // namespace Quillmere::Recovered

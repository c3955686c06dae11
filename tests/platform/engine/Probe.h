/*
 * Appends "label.Step" to a list shared by the whole test program at each lifecycle step, then
 * runs the hook a test may have set for that step.
 */
#pragma once
// A component that records its lifecycle steps, for order tests.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace enginetest {

// The list outlives every world and test, so clear it before checking an order.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class Probe : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("label", label);
  }
  std::string label = "probe";
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate;
  int updates = 0;

 protected:
  void Awake() override { Record("Awake", onAwake); }
  void OnEnable() override { Record("OnEnable", onEnable); }
  void Start() override { Record("Start", onStart); }
  void Update() override {
    ++updates;
    Record("Update", onUpdate);
  }
  void OnDisable() override { Record("OnDisable", nullptr); }
  void OnDestroy() override { Record("OnDestroy", nullptr); }

 private:
  // The event is recorded before the hook runs, so whatever the hook sets off is listed after it.
  void Record(const char* step, const std::function<void(Probe&)>& hook) {
    Events().push_back(label + "." + step);
    if (hook) hook(*this);
  }
};

}  // namespace enginetest

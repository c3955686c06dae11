#pragma once
// Named animation parameters (float, bool, trigger, int). The renderer and the procedural
// animation read them; game code sets them. Setting an undeclared parameter warns once per name,
// as a game engine's animator would, and changes nothing.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float value = 0;  // bools and triggers as 0/1, ints exactly up to 2^24
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("value", value);
  }
};

class Animator final : public Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("parameters", parameters);
    v("speed", speed);
  }

  const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
  bool HasParameter(std::string_view name, AnimatorParameterType type) const;
  void AddParameter(std::string name, AnimatorParameterType type);  // for rigs built in code

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  // The renderer consumes a trigger when it acts on it.
  bool ConsumeTrigger(std::string_view name);

  float speed = 1;

 private:
  AnimatorParameter* Find(std::string_view name, AnimatorParameterType type);
  const AnimatorParameter* Find(std::string_view name, AnimatorParameterType type) const;
  std::vector<AnimatorParameter> parameters;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatorParameterType, {"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3});

/*
 * Keeps named parameters in a list and finds them by a linear search on name and type together, so
 * one name may exist once per type. Every value is held as a float and converted on the way in and
 * out. Setters use the Find that warns on a miss, getters the silent one, and then return 0 or
 * false.
 */
#include "platform/scenefx/Animator.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::Animator);

// A name declared with another type counts as missing and warns too. The pointer is good only
// until AddParameter grows the list.
AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
  for (auto& p : parameters)
    if (p.name == name && p.type == type) return &p;
  Log::WarningOnce("Animator/" + std::string(name),
                   "Animator parameter '" + std::string(name) + "' does not exist.", this);
  return nullptr;
}

const AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  for (const auto& p : parameters)
    if (p.name == name && p.type == type) return &p;
  return nullptr;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
  return Find(name, type) != nullptr;
}

void Animator::AddParameter(std::string name, AnimatorParameterType type) {
  // Adding a parameter again keeps its current value.
  if (!HasParameter(name, type)) parameters.push_back({std::move(name), type, 0});
}

void Animator::SetFloat(std::string_view n, float v) {
  if (auto* p = Find(n, AnimatorParameterType::Float)) p->value = v;
}
float Animator::GetFloat(std::string_view n) const {
  const auto* p = Find(n, AnimatorParameterType::Float);
  return p ? p->value : 0;
}
void Animator::SetInteger(std::string_view n, int v) {
  // Beyond 2^24 the float rounds: 16777217 is stored as 16777216.
  if (auto* p = Find(n, AnimatorParameterType::Int)) p->value = float(v);
}
int Animator::GetInteger(std::string_view n) const {
  const auto* p = Find(n, AnimatorParameterType::Int);
  return p ? int(p->value) : 0;
}
void Animator::SetBool(std::string_view n, bool v) {
  if (auto* p = Find(n, AnimatorParameterType::Bool)) p->value = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view n) const {
  const auto* p = Find(n, AnimatorParameterType::Bool);
  return p && p->value != 0;
}
void Animator::SetTrigger(std::string_view n) {
  if (auto* p = Find(n, AnimatorParameterType::Trigger)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view n) {
  if (auto* p = Find(n, AnimatorParameterType::Trigger)) p->value = 0;
}
bool Animator::GetTrigger(std::string_view n) const {
  const auto* p = Find(n, AnimatorParameterType::Trigger);
  return p && p->value != 0;
}
// Tests and clears in one step, so a trigger set twice before this call fires once. It searches
// the list itself because Find would warn about an undeclared name.
bool Animator::ConsumeTrigger(std::string_view n) {
  for (auto& p : parameters)
    if (p.name == n && p.type == AnimatorParameterType::Trigger && p.value != 0) {
      p.value = 0;
      return true;
    }
  return false;
}

}  // namespace engine

#include "platform/fps/FirstPersonLook.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/fps/FirstPersonController.h"
#include "platform/fps/FirstPersonInput.h"
#include "platform/fps/LookGuide.h"
#include "platform/math/MathUtil.h"

ENGINE_REGISTER_COMPONENT(engine::FirstPersonLook);

namespace engine {

bool FirstPersonLook::IsInvalid(float value) {
  return !std::isfinite(value);
}

bool FirstPersonLook::IsInvalid(const Quat& q) {
  return IsInvalid(q.x) || IsInvalid(q.y) || IsInvalid(q.z) || IsInvalid(q.w);
}

void FirstPersonLook::Awake() {
  GameObject& self = GetGameObject();
  if (!head.IsAssigned()) {
    Transform* camera = self.GetTransform().FindChild("Camera");
    head = camera ? camera : self.GetTransform().GetChild(0);
  }
  if (!controller.IsAssigned()) controller = self.GetComponent<FirstPersonController>();
  if (!input.IsAssigned()) input = self.GetComponent<FirstPersonInput>();
  SetPitch(pitch);
}

float FirstPersonLook::BodyYaw() const {
  return math::EulerAngles(GetTransform().Rotation()).y;
}

void FirstPersonLook::SetBodyYaw(float degrees) {
  if (IsInvalid(degrees)) return;
  GetTransform().SetRotation(math::AngleAxis(math::Repeat(degrees, 360.0f), Vec3Up));
}

void FirstPersonLook::SetPitch(float degrees) {
  if (IsInvalid(degrees)) return;
  pitch = math::Clamp(degrees, MinPitch(), MaxPitch());
}

bool FirstPersonLook::LookAllowed() const {
  const FirstPersonController* body = controller.Get();
  return (!body || body->CanControl()) && Time::Delta() > 0;
}

void FirstPersonLook::SetGuide(LookGuide* newGuide) {
  guide = newGuide;
  auto* asComponent = dynamic_cast<Component*>(newGuide);
  guideComponent = asComponent;
  guideIsComponent = asComponent != nullptr;
}

LookGuide* FirstPersonLook::Guide() const {
  // A destroyed guide component must never be called, whatever it forgot to undo.
  if (guideIsComponent && !guideComponent.Get()) return nullptr;
  return guide;
}

void FirstPersonLook::RecoverFromInvalidRotation() {
  if (IsInvalid(smoothedLook.x) || IsInvalid(smoothedLook.y)) smoothedLook = Vec2(0.0f);
  if (IsInvalid(pitch)) pitch = 0;
  Transform& body = GetTransform();
  if (IsInvalid(body.Rotation())) body.SetRotation(Quat(1, 0, 0, 0));
  if (Transform* h = head.Get(); h && IsInvalid(h->LocalRotation()))
    h->SetLocalRotation(Quat(1, 0, 0, 0));
}

void FirstPersonLook::Update() {
  if (!LookAllowed()) {
    rawLook = Vec2(0.0f);
    return;
  }
  const float dt = Time::Delta();
  LookGuide* activeGuide = Guide();
  RecoverFromInvalidRotation();
  if (activeGuide) activeGuide->RecoverFromInvalid();

  const FirstPersonInput* in = input.Get();
  rawLook = in ? in->LookInput() : Vec2(0.0f);
  const float ease = lookSmoothTime > 0 ? 1.0f - std::exp(-dt / lookSmoothTime) : 1.0f;
  smoothedLook += (rawLook - smoothedLook) * ease;
  // The ease never quite reaches zero; a remainder this small would only creep the view.
  if (glm::length(smoothedLook) < 1e-4f) smoothedLook = Vec2(0.0f);
  if (smoothedLook != Vec2(0.0f)) {
    SetBodyYaw(BodyYaw() + smoothedLook.x * sensitivity);
    SetPitch(pitch + smoothedLook.y * sensitivity);
  }

  if (activeGuide) activeGuide->GuideLook(*this, dt);
  ApplyHead();
}

void FirstPersonLook::ApplyHead() {
  Transform* h = head.Get();
  if (!h) return;
  const float headYaw = math::EulerAngles(h->LocalRotation()).y;
  h->SetLocalRotation(math::Euler(-pitch, headYaw, 0));
}

}  // namespace engine

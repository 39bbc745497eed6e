#include "game/world/ClampRotator.h"

#include <algorithm>

#include "engine/input/Input.h"

GAPCAR_REFLECT(ClampRotator, engine::Behaviour) {
  t.Field("Right", &ClampRotator::Right);
  t.Field("Left", &ClampRotator::Left);
}

namespace {
constexpr float kRate = 10.0f;
}  // namespace

void ClampRotator::Update() {
  engine::Transform* right = Right.Get();
  engine::Transform* left = Left.Get();
  if (!right || !left) return;
  val += engine::Input::GetAxis("Horizontal") * engine::Time::fixedDeltaTime() * kRate;
  // The markers may be set either way round.
  const float a = left->localRotation().y, b = right->localRotation().y;
  val = std::clamp(val, std::min(a, b), std::max(a, b));
  // (0, val, 0, 1) is no unit quaternion; normalised it is the turn about y whose half-angle tangent is val.
  transform()->SetLocalRotation(engine::Quat{0, val, 0, 1}.Normalized());
}

/*
 * A tyre's stay contact starts the push: isPushing is set, ButtonPushed is raised, the button
 * tweens to its pressed pose and the platform moves a little toward its local origin on every
 * call. The exit contact undoes the button, and FixedUpdate then eases the platform back to the
 * place recorded in Start, unless PushCompleted was set. ButtonMoverHurdleHelper writes isPushing
 * too, so m_counted separately keeps the two static events paired.
 */
#include "game/world/ButtonMoverHurdle.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"

GAPCAR_REFLECT(ButtonMoverHurdle, engine::Behaviour) {
  t.Field("Platform", &ButtonMoverHurdle::Platform);
  t.Field("Initial_PlatformScale", &ButtonMoverHurdle::Initial_PlatformScale);
  t.Field("Initial_PlatformPos", &ButtonMoverHurdle::Initial_PlatformPos);
  t.Field("Initial_Scale", &ButtonMoverHurdle::Initial_Scale);
  t.Field("Initial_Pos", &ButtonMoverHurdle::Initial_Pos);
  t.Field("isPushing", &ButtonMoverHurdle::isPushing);
  t.Field("PushNotToBeCompleted", &ButtonMoverHurdle::PushNotToBeCompleted);
  t.Field("GreenMaterial", &ButtonMoverHurdle::GreenMaterial);
  t.Field("CurrentMaterial", &ButtonMoverHurdle::CurrentMaterial);
  t.Field("_MeshRenderer", &ButtonMoverHurdle::_MeshRenderer);
  t.Method("GreenMaterialFixer", &ButtonMoverHurdle::GreenMaterialFixer);
}

int ButtonEvent::Add(std::function<void()> listener) {
  // Ids count up from 1, so 0 matches no listener and can stand for "not subscribed".
  m_listeners.emplace_back(m_nextId, std::move(listener));
  return m_nextId++;
}

void ButtonEvent::Remove(int id) {
  std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void ButtonEvent::Invoke() const {
  // Looping over m_listeners itself would break when a listener calls Add or Remove, as both can
  // invalidate its iterators.
  const auto listeners = m_listeners;
  for (const auto& l : listeners) l.second();
}

namespace {

constexpr float kPressSeconds = 0.25f;
constexpr float kCompleteWithin = 0.1f;
// A straight-line distance: once within it the return stops, just short of the exact starting
// place.
constexpr float kReturnBeyond = 0.05f;

bool IsTyre(const engine::Collision& c) {
  static const int tyre = engine::LayerMask::NameToLayer("Tyre");
  return c.collider && c.collider->gameObject()->layer() == tyre;
}

}  // namespace

void ButtonMoverHurdle::Awake() {
  // A renderer on the button itself replaces the one set in content. This has to happen before
  // Start reads the resting material from it.
  if (auto* own = GetComponent<engine::Renderer>()) _MeshRenderer = own;
}

void ButtonMoverHurdle::Start() {
  // The placement in the scene replaces the Initial_ values loaded from content; without a
  // platform, its two keep their loaded values.
  if (engine::Transform* p = Platform.Get()) {
    Initial_PlatformScale = p->localScale();
    Initial_PlatformPos = p->localPosition();
  }
  Initial_Scale = transform()->localScale();
  Initial_Pos = transform()->localPosition();
  if (engine::Renderer* r = _MeshRenderer.Get()) CurrentMaterial = r->sharedMaterial;
}

void ButtonMoverHurdle::MoveButton(engine::Vec3 pos, engine::Vec3 scale) {
  // Without stopping the old tweens, a quick release would leave two of them pulling the same
  // transform to different ends.
  m_move.Kill();
  m_scale.Kill();
  // The button's collider carries the tyre: it moves on the fixed step.
  m_move = engine::DOLocalMove(transform(), pos, kPressSeconds).SetUpdate(engine::UpdateType::Fixed);
  m_scale = engine::DOScale(transform(), scale, kPressSeconds).SetUpdate(engine::UpdateType::Fixed);
}

void ButtonMoverHurdle::CountPush(bool pushed) {
  // Repeats are dropped here, so OnDisable after a normal release raises nothing.
  if (pushed == m_counted) return;
  m_counted = pushed;
  (pushed ? ButtonPushed : ButtonUnPushed).Invoke();
}

void ButtonMoverHurdle::OnCollisionEnter(const engine::Collision& c) {
  if (IsTyre(c)) ++m_tyreContacts;
}

void ButtonMoverHurdle::HelperReleased() {
  // With the flag cleared, FixedUpdate starts the platform back on a later step.
  if (m_tyreContacts == 0) isPushing = false;
}

void ButtonMoverHurdle::OnCollisionStay(const engine::Collision& c) {
  if (!IsTyre(c)) return;
  if (ExitedOneTime) {
    ExitedOneTime = false;
    // The platform has begun its way back since the last push, so the rise starts slowly again.
    InterPolator = 0;
  }
  if (!isPushing) {
    isPushing = true;
    CountPush(true);
    MoveButton({}, {1, 1, 1});
    if (engine::Renderer* r = _MeshRenderer.Get(); r && GreenMaterial) r->SetMaterial(GreenMaterial);
  }
  PushedOneTime = true;
  engine::Transform* p = Platform.Get();
  if (!p) return;
  const engine::Vec3 at = p->localPosition();
  // Tested per axis: (0.09, 0.09, 0.09) counts as arrived though its straight distance is about
  // 0.16.
  if (!PushNotToBeCompleted && std::fabs(at.x) <= kCompleteWithin && std::fabs(at.y) <= kCompleteWithin &&
      std::fabs(at.z) <= kCompleteWithin)
    PushCompleted = true;
  const float dt = engine::Time::fixedDeltaTime();
  // With a 0.02 s step this adds 0.002 a call. After 10 calls y covers 2% of its remaining way per
  // call, the same as x and z, and from then on more.
  InterPolator += 0.1f * dt;
  const float glide = std::clamp(dt, 0.0f, 1.0f), rise = std::clamp(InterPolator, 0.0f, 1.0f);
  p->SetLocalPosition({at.x + (0 - at.x) * glide, at.y + (0 - at.y) * rise, at.z + (0 - at.z) * glide});
}

void ButtonMoverHurdle::OnCollisionExit(const engine::Collision& c) {
  if (!IsTyre(c)) return;
  // Lowered before the early return, so the tally HelperReleased relies on stays current even when
  // no push is on.
  m_tyreContacts = std::max(0, m_tyreContacts - 1);
  if (!isPushing) return;
  isPushing = false;
  CountPush(false);
  MoveButton(Initial_Pos, Initial_Scale);
  if (engine::Renderer* r = _MeshRenderer.Get(); r && CurrentMaterial) r->SetMaterial(CurrentMaterial);
}

void ButtonMoverHurdle::FixedUpdate() {
  engine::Transform* p = Platform.Get();
  if (!PushedOneTime || isPushing || PushCompleted || !p) return;
  const engine::Vec3 at = p->localPosition();
  if ((at - Initial_PlatformPos).Length() <= kReturnBeyond) return;
  ExitedOneTime = true;
  // Each step covers this fraction of the way left, 2% at a 0.02 s step, so the platform slows as
  // it nears its place.
  const float f = std::clamp(engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
  p->SetLocalPosition(at + (Initial_PlatformPos - at) * f);
}

// A button that goes while pressed leaves the scene's count.
void ButtonMoverHurdle::OnDisable() { CountPush(false); }

void ButtonMoverHurdle::GreenMaterialFixer() {
  // OnCollisionExit restores these recorded values, so overwriting them makes a release lead to
  // the pressed pose. Call this after Start, which would record the resting state over them.
  CurrentMaterial = GreenMaterial;
  Initial_Scale = {1, 1, 1};
  Initial_Pos = {};
  MoveButton({}, {1, 1, 1});
}

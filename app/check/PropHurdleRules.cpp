// Hurdles, pressure buttons, gates and the friction switch: what would leave them still, never touched or
// silently doing nothing in play.
#include <string>

#include "app/check/PropRules.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/core/CarManager.h"
#include "game/world/ButtonMoverHurdle.h"
#include "game/world/ButtonMoverHurdleHelper.h"
#include "game/world/DoubleButtonMoverHurdle.h"
#include "game/world/HurdleScript.h"
#include "game/world/Hurdles.h"

namespace check {
namespace {

// `inChildren` widens the search from the object alone to everything below it as well. Hurdles use
// the wide form, while buttons and helpers need the collider on their own object.
bool HasSolidCollider(const engine::GameObject* go, bool inChildren) {
  auto solid = [](engine::Collider* c) { return !c->isTrigger(); };
  if (inChildren) {
    for (engine::Collider* c : const_cast<engine::GameObject*>(go)->GetComponentsInChildren<engine::Collider>(true))
      if (solid(c)) return true;
    return false;
  }
  for (engine::Collider* c : go->GetComponents<engine::Collider>())
    if (solid(c)) return true;
  return false;
}

// A contact goes to the collider's object and to its body's object, so a hurdle hears the colliders below it only
// through a Rigidbody of its own.
bool ContactsReach(const engine::GameObject* go) {
  // A solid collider on the hurdle itself is enough. One on a child counts when its attached body
  // sits on the hurdle: with a Rigidbody on the hurdle the child's contacts arrive, but if the
  // child has its own Rigidbody they go to the child, and with no body at all they stay there too.
  for (engine::Collider* c : const_cast<engine::GameObject*>(go)->GetComponentsInChildren<engine::Collider>(true)) {
    if (c->isTrigger()) continue;
    if (c->gameObject() == go) return true;
    if (const engine::Rigidbody* b = c->attachedRigidbody(); b && b->gameObject() == go) return true;
  }
  return false;
}

bool HasTrigger(const engine::GameObject* go) {
  for (engine::Collider* c : go->GetComponents<engine::Collider>())
    if (c->isTrigger()) return true;
  return false;
}

// The tests are independent, so one entry can bring several reports under the same index.
void CheckTweens(const Hurdles* h, const Places& at, Problems& out) {
  for (size_t i = 0; i < h->_Tweens.size(); ++i) {
    const _Tweens& t = h->_Tweens[i];
    const int k = int(i);
    // Written through json because dump() keeps the digits of a tiny value, where std::to_string
    // would round to six decimals and could show a negative duration as -0.000000.
    if (t._duration <= 0) FieldProblem(out, at, h, "_Tweens", k, "_duration must be above 0, got " + nlohmann::json(t._duration).dump());
    if (t.delayFirstTime < 0 || t.delay1 < 0 || t.delay2 < 0) FieldProblem(out, at, h, "_Tweens", k, "a delay is negative");
    // -1 and anything from 1 up pass; 0 and values such as -2 are reported.
    if (t.LoopCount == 0 || t.LoopCount < -1)
      FieldProblem(out, at, h, "_Tweens", k, "LoopCount is -1 (endless) or at least 1, got " + std::to_string(t.LoopCount));
  }
}

void CheckHurdle(const Hurdles* h, const Places& at, Problems& out) {
  CheckTweens(h, at, out);
  for (size_t i = 0; i < h->_ConnectedHurdles.size(); ++i)
    if (!h->_ConnectedHurdles[i]) FieldProblem(out, at, h, "_ConnectedHurdles", int(i), "empty entry");
  // Touch matters just for these two uses, so a hurdle that merely moves may do without colliders.
  if (h->TouchFailer || h->isButton) {
    // With both flags set the report goes to TouchFailer alone, so one missing collider gives one
    // problem and not two.
    const char* field = h->TouchFailer ? "TouchFailer" : "isButton";
    // Having no solid collider at all is tested first. ContactsReach would fail in that case too,
    // but its message speaks of colliders that exist and are in the wrong place.
    if (!HasSolidCollider(h->gameObject(), true))
      FieldProblem(out, at, h, field, -1,
                   "the hurdle has no solid collider on its object or below it: the car never touches it");
    else if (!ContactsReach(h->gameObject()))
      FieldProblem(out, at, h, field, -1,
                   "its solid colliders are below it but not on a Rigidbody of its object: their contacts never reach it");
  }
  // A button without GreenMaterial has no pressed look to show, so it may leave the renderer
  // empty.
  if (h->isButton && h->GreenMaterial && !h->_MeshRenderer)
    FieldProblem(out, at, h, "_MeshRenderer", -1, "empty: the pressed look (GreenMaterial) has no renderer to go on");
}

void CheckButton(const ButtonMoverHurdle* b, const Places& at, Problems& out) {
  if (!HasSolidCollider(b->gameObject(), false))
    FieldProblem(out, at, b, "Platform", -1, "the button's object has no solid collider: no tyre can rest on it");
  // Compares transforms, so just the button's own object is caught; an empty Platform passes
  // without a report.
  if (const engine::Transform* p = b->Platform.Get(); p && p == b->transform())
    FieldProblem(out, at, b, "Platform", -1, "the button slides itself");
}

void CheckHelper(const ButtonMoverHurdleHelper* h, const Places& at, Problems& out) {
  if (!h->_ButtonMoverHurdle) FieldProblem(out, at, h, "_ButtonMoverHurdle", -1, "empty: the helper holds no button down");
  if (!HasSolidCollider(h->gameObject(), false))
    FieldProblem(out, at, h, "_ButtonMoverHurdle", -1, "the helper's object has no solid collider for the car to rest on");
}

// An empty list and an empty entry are separate problems: the first concerns the whole field, the
// second names its position.
void CheckGate(const DoubleButtonMoverHurdle* d, const Places& at, Problems& out) {
  if (d->_ButtonMoverHurdle.empty()) FieldProblem(out, at, d, "_ButtonMoverHurdle", -1, "empty: the gate never fires");
  for (size_t i = 0; i < d->_ButtonMoverHurdle.size(); ++i)
    if (!d->_ButtonMoverHurdle[i]) FieldProblem(out, at, d, "_ButtonMoverHurdle", int(i), "empty entry");
  if (d->OnComplete.GetPersistentEventCount() == 0) FieldProblem(out, at, d, "OnComplete", -1, "calls nothing: the gate opens nothing");
}

// `hub` may be null, either because there is no CarManager or because its materials were already
// looked at for an earlier switch. The switch's own rules are checked in both cases.
void CheckSwitch(const HurdleScript* s, const CarManager* hub, const Places& at, Problems& out) {
  if (!HasTrigger(s->gameObject()))
    FieldProblem(out, at, s, "enableTyreCondition", -1, "the switch's object has no trigger collider: the car is never seen");
  const engine::Transform* parent = s->transform()->parent();
  // A switch at the top of the tree has no parent to ask, so it gets the same report as one whose
  // parent lacks a collider.
  if (!parent || !parent->gameObject()->GetComponent<engine::Collider>())
    FieldProblem(out, at, s, "enableTyreCondition", -1, "the switch's parent has no collider to give the friction to");
  // The two materials are needed just when a switch turns the tyre condition on, and the report
  // goes to the CarManager, where they are set.
  if (hub && s->enableTyreCondition) {
    if (!hub->ZeroFriction) FieldProblem(out, at, hub, "ZeroFriction", -1, "empty: the level's friction switch needs it");
    if (!hub->SomeFriction) FieldProblem(out, at, hub, "SomeFriction", -1, "empty: the level's friction switch needs it");
  }
}

}  // namespace

void CheckHurdleProps(const Checked& c, Problems& out) {
  const Places& at = *c.places;
  for (const Hurdles* h : c.All<Hurdles>()) CheckHurdle(h, at, out);
  for (const ButtonMoverHurdle* b : c.All<ButtonMoverHurdle>()) CheckButton(b, at, out);
  for (const ButtonMoverHurdleHelper* h : c.All<ButtonMoverHurdleHelper>()) CheckHelper(h, at, out);
  for (const DoubleButtonMoverHurdle* d : c.All<DoubleButtonMoverHurdle>()) CheckGate(d, at, out);
  const auto hubs = c.All<CarManager>();
  const CarManager* hub = hubs.empty() ? nullptr : hubs.front();
  // The hub's materials need just one look. If the first of three switches has enableTyreCondition
  // off, the second one checks the hub and the third is handed nullptr.
  bool hubChecked = false;
  for (const HurdleScript* s : c.All<HurdleScript>()) {
    CheckSwitch(s, hubChecked ? nullptr : hub, at, out);
    // Updated after the call, so that the first switch with the condition on still receives the
    // hub.
    hubChecked = hubChecked || (hub && s->enableTyreCondition);
  }
}

}  // namespace check

// Moving tables and their starters, levers, stairs and weight lifts: what would leave the car stranded, never
// picked up or carried differently at another frame rate.
#include <algorithm>
#include <string>

#include "app/check/PropRules.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/DOTweenAnimation.h"
#include "game/world/LiverScript.h"
#include "game/world/MoveWeightUp.h"
#include "game/world/MovingTable.h"
#include "game/world/MovingTableStarter.h"
#include "game/world/StairChecker.h"

namespace check {
namespace {

using engine::DOTweenAnimation;

// Holds the wiring rules for tables, starters, levers, stairs and lifts, and reports each breach
// through FieldProblem. CheckTableProps, at the end, fetches each kind of component, inactive ones
// included, and hands it to the rule for that kind. The rules share the helpers at the top, which
// look up colliders, event calls and the object a tween moves. A failed rule does not stop the
// next, so one component can give several problems.
bool HasCollider(const engine::GameObject* go, bool trigger) {
  for (engine::Collider* c : go->GetComponents<engine::Collider>())
    if (c->isTrigger() == trigger) return true;
  return false;
}

/// A trigger whose events reach `go`: on it, or attached to its body (on its children, down to another body).
bool HearsTrigger(const engine::GameObject* go) {
  if (HasCollider(go, true)) return true;
  // With no body on this object, a trigger on a child does not count.
  if (!go->GetComponent<engine::Rigidbody>()) return false;
  // The nearest body above the trigger must be this object's own: a trigger under a child that has
  // its own Rigidbody reports to that child.
  for (engine::Collider* c : const_cast<engine::GameObject*>(go)->GetComponentsInChildren<engine::Collider>(true))
    if (c->isTrigger() && c->GetComponentInParent<engine::Rigidbody>() == go->GetComponent<engine::Rigidbody>())
      return true;
  return false;
}

// A tween moves its explicit target if one is set, otherwise the object it sits on, so colliders
// have to be looked for there and not simply on the tween's object.
const engine::GameObject* Animated(const DOTweenAnimation* a) {
  const engine::GameObject* t = a->target.Get();
  return t ? t : a->gameObject();
}

// Inactive children count too, as they may be switched on by the time the tween runs.
bool MovesColliders(const DOTweenAnimation* a) {
  return !const_cast<engine::GameObject*>(Animated(a))->GetComponentsInChildren<engine::Collider>(true).empty();
}

/// A tween that moves colliders the car meets must advance on the fixed step.
void CheckFixed(const DOTweenAnimation* a, const engine::Component* owner, std::string_view field, const Places& at,
                Problems& out) {
  // A null tween passes, so callers may hand over an unset reference and report the emptiness
  // themselves. The index -1 names the field as a whole; list entries pass their own index.
  if (a && MovesColliders(a) && a->updateType != engine::UpdateType::Fixed)
    FieldProblem(out, at, owner, field, -1,
                 "moves colliders on frames: set its updateType to \"Fixed\", or the car meets them differently at "
                 "every frame rate");
}

// Method and object must both match, so the right method called on another object does not count.
// A null target accepts a call on any object.
bool Calls(const engine::ContentEvent& e, const engine::GameObject* target, std::string_view method) {
  return std::any_of(e.calls.begin(), e.calls.end(), [&](const engine::ContentCall& c) {
    return c.method == method && (!target || c.target.Get() == target);
  });
}

void CheckTable(const MovingTable* t, const Checked& c, const Places& at, Problems& out) {
  const DOTweenAnimation* tween = t->Tween.Get();
  if (!tween) FieldProblem(out, at, t, "Tween", -1, "empty: nothing moves the table");
  CheckFixed(tween, t, "Tween", at, out);
  if (t->delay_duration < 0) FieldProblem(out, at, t, "delay_duration", -1, "is negative");
  if (t->followPos && !t->objToFollow) FieldProblem(out, at, t, "objToFollow", -1, "empty while followPos is set");
  // With notuseCollision set, neither collider is asked for. Otherwise both are needed on the
  // table's own object, a solid one and a trigger; a collider on a child satisfies neither test.
  if (!t->notuseCollision) {
    if (!HasCollider(t->gameObject(), false))
      FieldProblem(out, at, t, "notuseCollision", -1,
                   "the table's object has no solid collider for the car to rest on");
    if (!HasCollider(t->gameObject(), true))
      FieldProblem(out, at, t, "notuseCollision", -1,
                   "the table's object has no trigger collider: the car, once on it, is never given back");
  }
  // A waiting table needs something in the same file to set it off: a starter that lists this very
  // tween, compared by pointer, or another tween's event that calls AddDelay on the table's
  // object.
  if (t->StopTillCarComesClose && tween) {
    bool started = false;
    for (const MovingTableStarter* s : c.All<MovingTableStarter>())
      started = started || std::any_of(s->Tweens.begin(), s->Tweens.end(),
                                       [tween](const engine::Ref<DOTweenAnimation>& r) { return r.Get() == tween; });
    for (const DOTweenAnimation* a : c.All<DOTweenAnimation>())
      if (a != tween)
        for (const engine::ContentEvent* e : {&a->onStart, &a->onStepComplete, &a->onComplete})
          started = started || Calls(*e, t->gameObject(), "AddDelay");
    if (!started)
      FieldProblem(out, at, t, "StopTillCarComesClose", -1,
                   "the table waits for a MovingTableStarter, and none in the file plays its tween");
  }
}

void CheckStarter(const MovingTableStarter* s, const Checked& c, const Places& at, Problems& out) {
  // A starter's own prefab leaves the tweens to the table that uses it.
  if (s->Tweens.empty() && c.kind != Checked::Kind::Prefab)
    FieldProblem(out, at, s, "Tweens", -1, "empty: the starter plays nothing");
  // Null entries are wrong in every kind of file, prefabs included, and each is reported at its
  // index: {a, null, b} gives one problem, at entry 1.
  for (size_t i = 0; i < s->Tweens.size(); ++i)
    if (!s->Tweens[i]) FieldProblem(out, at, s, "Tweens", int(i), "empty entry");
  if (!HasCollider(s->gameObject(), true))
    FieldProblem(out, at, s, "Tweens", -1, "the starter's object has no trigger collider: nothing ever sets it off");
}

void CheckLever(const LiverScript* l, const Places& at, Problems& out) {
  const DOTweenAnimation* a = l->doAnimScript.Get();
  if (!a) {
    FieldProblem(out, at, l, "doAnimScript", -1, "empty: the lever would stop the car and never lift it");
  } else {
    CheckFixed(a, l, "doAnimScript", at, out);
    // Only onComplete is searched, and the call must go to this lever's object: releasing another
    // lever, or calling UnParent on a step, does not satisfy the rule.
    if (!Calls(a->onComplete, l->gameObject(), "UnParent"))
      FieldProblem(out, at, l, "doAnimScript", -1,
                   "its onComplete does not call this lever's UnParent: the car would stay stopped on the lever");
  }
  if (!HasCollider(l->gameObject(), true))
    FieldProblem(out, at, l, "doAnimScript", -1,
                 "the lever's object has no trigger collider: no tyre ever sets it off");
}

void CheckStair(const StairChecker* s, const Places& at, Problems& out) {
  const engine::Rigidbody* body = s->stairRigidbody.Get();
  // The body has to start kinematic, which keeps gravity from moving it before the car arrives.
  if (!body)
    FieldProblem(out, at, s, "stairRigidbody", -1, "empty: nothing falls");
  else if (!body->isKinematic())
    FieldProblem(out, at, s, "stairRigidbody", -1, "is not kinematic: the stair falls before the car comes");
  // The question is put to the StairChecker's object, which need not be the one holding
  // stairRigidbody. HearsTrigger is used because a trigger on a child attached to the object's
  // body is good enough here.
  if (!HearsTrigger(s->gameObject()))
    FieldProblem(out, at, s, "stairRigidbody", -1,
                 "no trigger collider on the stair's object or its body: the car's arrival is never seen");
}

void CheckLift(const MoveWeightUp* m, const Places& at, Problems& out) {
  const DOTweenAnimation* a = m->doAnim.Get();
  if (!a) FieldProblem(out, at, m, "doAnim", -1, "empty: the lift moves nothing");
  // Needs no guard for an empty doAnim: CheckFixed ignores null, so the line above gives the only
  // problem about it.
  CheckFixed(a, m, "doAnim", at, out);
  if (!HasCollider(m->gameObject(), true))
    FieldProblem(out, at, m, "doAnim", -1, "the lift's object has no trigger collider: nothing ever sets it off");
}

}  // namespace

// `places` must be set, as it is dereferenced untested. Tables and starters also receive the whole
// file: a table searches it for whatever starts it, and a starter's rule depends on the file's
// kind.
void CheckTableProps(const Checked& c, Problems& out) {
  const Places& at = *c.places;
  for (const MovingTable* t : c.All<MovingTable>()) CheckTable(t, c, at, out);
  for (const MovingTableStarter* s : c.All<MovingTableStarter>()) CheckStarter(s, c, at, out);
  for (const LiverScript* l : c.All<LiverScript>()) CheckLever(l, at, out);
  for (const StairChecker* s : c.All<StairChecker>()) CheckStair(s, at, out);
  for (const MoveWeightUp* m : c.All<MoveWeightUp>()) CheckLift(m, at, out);
}

}  // namespace check

// Breakable mirrors and tissue, circles, fuses and towers: what would leave them whole for good, never lit or
// blowing up a car at a different step from one frame rate to the next.
#include <string>

#include "app/check/PropRules.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/DOTweenPath.h"
#include "game/world/BreakingBad.h"
#include "game/world/CircleHurdle.h"
#include "game/world/Explosion.h"
#include "game/world/TowerExplosion.h"
#include "game/world/breakCircle.h"

namespace check {
namespace {

// Looks at the colliders of the object itself, not of its children. `trigger` picks the kind: true
// for trigger colliders, false for solid ones.
bool HasCollider(const engine::GameObject* go, bool trigger) {
  for (engine::Collider* c : go->GetComponents<engine::Collider>())
    if (c->isTrigger() == trigger) return true;
  return false;
}

// The climb starts at `go` itself, so an object counts as below itself.
bool IsBelow(const engine::GameObject* go, const engine::GameObject* root) {
  for (const engine::Transform* t = go->transform(); t; t = t->parent())
    if (t == root->transform()) return true;
  return false;
}

// Reports the position of each empty reference but leaves the list as it is, so callers that go
// through the same list must still test every entry for null.
template <class T>
void EmptyEntries(const std::vector<engine::Ref<T>>& list, const engine::Component* c, const char* field,
                  const Places& at, Problems& out) {
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i]) FieldProblem(out, at, c, field, int(i), "empty entry");
}

// Gathers all problems of one breakable instead of stopping at the first, so the later steps have
// to cope with fields already reported as empty.
void CheckBreakable(const BreakingBad* b, const Places& at, Problems& out) {
  if (!b->GetComponent<engine::BoxCollider>() || !HasCollider(b->gameObject(), false))
    FieldProblem(out, at, b, "objType", -1, "the breakable's object has no solid box collider: the car never touches it, and nothing clears the way");
  if (int(b->objType) < 0 || int(b->objType) > 1)
    FieldProblem(out, at, b, "objType", -1, "is 0 (tissue paper) or 1 (mirror), got " + std::to_string(int(b->objType)));
  if (!b->OriginalObj) FieldProblem(out, at, b, "OriginalObj", -1, "empty: the whole look stays after the break");
  if (!b->PiecesParent) FieldProblem(out, at, b, "PiecesParent", -1, "empty: the pieces never show");
  if (b->Pieces.empty()) FieldProblem(out, at, b, "Pieces", -1, "empty: nothing flies off at the break");
  EmptyEntries(b->Pieces, b, "Pieces", at, out);
  // Null when PiecesParent is empty. The test in the loop is then skipped, so that one missing
  // parent is not reported again for every piece.
  const engine::GameObject* parent = b->PiecesParent.Get();
  for (size_t i = 0; i < b->Pieces.size(); ++i) {
    const engine::Rigidbody* piece = b->Pieces[i].Get();
    if (piece && parent && !IsBelow(piece->gameObject(), parent))
      FieldProblem(out, at, b, "Pieces", int(i), "is not under PiecesParent: it is pushed but never shown");
    // The opposite of the rule in CheckTower: these pieces must be free to move when the force is
    // applied, so a kinematic one is the mistake.
    if (piece && piece->isKinematic()) FieldProblem(out, at, b, "Pieces", int(i), "is kinematic: the break cannot throw it");
  }
  if (b->ExplosionForce < 0) FieldProblem(out, at, b, "ExplosionForce", -1, "is negative: the pieces would fly back into the car");
}

// Both the method name and the target have to match. A path that calls LevelFailer on another
// charge's object does not count for this one.
bool CallsLevelFailer(const engine::DOTweenPath* path, const Explosion* e) {
  for (const engine::ContentCall& call : path->onComplete.calls)
    if (call.method == "LevelFailer" && call.target.Get() == e->gameObject()) return true;
  return false;
}

// Takes the whole Checked, unlike the other checks here, because the particle prefab is looked up
// in its library.
void CheckCharge(const Checked& c, const Explosion* e, const Places& at, Problems& out) {
  // A missing collider belongs to no field of the component, so the report is placed at Paths.
  if (!HasCollider(e->gameObject(), false))
    FieldProblem(out, at, e, "Paths", -1, "the charge's object has no solid collider: the car never lights it");
  if (e->Paths.empty()) FieldProblem(out, at, e, "Paths", -1, "empty: no fuse, the charge never blows");
  EmptyEntries(e->Paths, e, "Paths", at, out);
  // One fuse that ends in LevelFailer is enough for the charge, while the update and autoplay
  // rules hold for each path. With three paths where just the second makes the call, the charge
  // passes, yet all three are still tested below.
  bool blows = false;
  for (size_t i = 0; i < e->Paths.size(); ++i) {
    const engine::DOTweenPath* path = e->Paths[i].Get();
    if (!path) continue;
    // Once `blows` is true the short circuit skips the search through the calls, but not the two
    // tests that follow.
    blows = blows || CallsLevelFailer(path, e);
    if (path->updateType != engine::UpdateType::Fixed)
      FieldProblem(out, at, e, "Paths", int(i), "the fuse's path runs on frames: its updateType must be \"Fixed\", so the blast lands on the same step at every frame rate");
    if (path->autoPlay) FieldProblem(out, at, e, "Paths", int(i), "the fuse's path plays by itself (autoPlay): it burns before the car lights it");
  }
  // An empty list has its own report above, so this one is limited to lists that have entries. A
  // list holding nothing but empty references does get here, as no path in it can make the call.
  if (!e->Paths.empty() && !blows)
    FieldProblem(out, at, e, "Paths", -1, "no fuse's onComplete calls LevelFailer on this charge: it never blows");
  if (e->_Distance < 0) FieldProblem(out, at, e, "_Distance", -1, "is negative");
  // An empty ParticleEffect is accepted; just a name that the library cannot find is a problem.
  if (!e->ParticleEffect.empty() && !c.library->Exists(e->ParticleEffect.name))
    FieldProblem(out, at, e, "ParticleEffect", -1, "no prefab named \"" + e->ParticleEffect.name + "\"");
}

// The pieces stand in place by being kinematic until the tower is set off, so here a body that is
// not kinematic is reported, the reverse of a breakable's pieces.
void CheckTower(const TowerExplosion* t, const Places& at, Problems& out) {
  if (!HasCollider(t->gameObject(), false))
    FieldProblem(out, at, t, "Pieces", -1, "the tower's object has no solid collider: the car never sets it off");
  if (t->Pieces.empty()) FieldProblem(out, at, t, "Pieces", -1, "empty: nothing to blow apart");
  EmptyEntries(t->Pieces, t, "Pieces", at, out);
  for (size_t i = 0; i < t->Pieces.size(); ++i)
    if (const engine::Rigidbody* p = t->Pieces[i].Get(); p && !p->isKinematic())
      FieldProblem(out, at, t, "Pieces", int(i), "is not kinematic: the tower falls down before the car comes");
}

void CheckCircleTrigger(const CircleHurdle* h, const Places& at, Problems& out) {
  if (!HasCollider(h->gameObject(), true))
    FieldProblem(out, at, h, "parentRig", -1, "the object has no trigger collider: the car never sets the circle going");
  // Either source of bodies will do: a circle with no parentRig but one entry in extraBodies
  // passes.
  if (!h->parentRig && h->extraBodies.empty()) FieldProblem(out, at, h, "extraBodies", -1, "empty, and no parentRig: it sets nothing going");
  EmptyEntries(h->extraBodies, h, "extraBodies", at, out);
}

void CheckCircle(const breakCircle* b, const Places& at, Problems& out) {
  if (!HasCollider(b->gameObject(), true))
    FieldProblem(out, at, b, "parentRig", -1, "the object has no trigger collider: the breaker is never met");
  if (!b->parentRig) FieldProblem(out, at, b, "parentRig", -1, "empty: the circle never breaks");
  if (b->circleParts.empty()) FieldProblem(out, at, b, "circleParts", -1, "empty: nothing falls apart");
  EmptyEntries(b->circleParts, b, "circleParts", at, out);
  // The parts are expected to have no Rigidbody of their own, so that parentRig carries them. The
  // test looks at the part's own object, so a body further down is not noticed.
  for (size_t i = 0; i < b->circleParts.size(); ++i)
    if (const engine::GameObject* p = b->circleParts[i].Get(); p && p->GetComponent<engine::Rigidbody>())
      FieldProblem(out, at, b, "circleParts", int(i), "already has a rigid body: it is not held by parentRig");
}

}  // namespace

// Needs c.places to be set, as it is dereferenced before anything else. Problems come out grouped
// by component type, and Problems::Sorted keeps that order within a file.
void CheckBreakableProps(const Checked& c, Problems& out) {
  const Places& at = *c.places;
  for (const BreakingBad* b : c.All<BreakingBad>()) CheckBreakable(b, at, out);
  for (const Explosion* e : c.All<Explosion>()) CheckCharge(c, e, at, out);
  for (const TowerExplosion* t : c.All<TowerExplosion>()) CheckTower(t, at, out);
  for (const CircleHurdle* h : c.All<CircleHurdle>()) CheckCircleTrigger(h, at, out);
  for (const breakCircle* b : c.All<breakCircle>()) CheckCircle(b, at, out);
}

}  // namespace check

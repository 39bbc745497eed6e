// Seesaws, bridges, plank bridges, the key and the decorative movers: what each needs to act at all, and the
// tweens that move the car's ground advancing on the fixed step.
#include <string>

#include "app/check/PropRules.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTweenAnimation.h"
#include "game/world/AutoMoveAndRotate2.h"
#include "game/world/BridgePlankHelper.h"
#include "game/world/ClampRotator.h"
#include "game/world/CloudMove.h"
#include "game/world/FollowObj.h"
#include "game/world/Key.h"
#include "game/world/SeasawMove.h"
#include "game/world/WaterMove.h"
#include "game/world/bridgeScript.h"

namespace check {
namespace {

// Just the object's own colliders are asked, so a trigger on a child does not count for the rules
// below.
bool HasTrigger(const engine::GameObject* go) {
  for (engine::Collider* col : go->GetComponents<engine::Collider>())
    if (col->isTrigger()) return true;
  return false;
}

/// The tween that tilts a seesaw or folds a bridge carries the car: it must exist and advance on the step clock.
void GroundTween(const Checked& c, Problems& out, const engine::Component* owner, const char* field,
                 const engine::DOTweenAnimation* anim, const char* what) {
  // Callers pass the reference's raw pointer, which is null when the field is empty. The return is
  // needed because the update type is read through it next.
  if (!anim) {
    FieldProblem(out, *c.places, owner, field, -1, std::string("empty: the ") + what + " never moves");
    return;
  }
  if (anim->updateType != engine::UpdateType::Fixed)
    FieldProblem(out, *c.places, owner, field, -1,
                 "the tween " + anim->gameObject()->Path() + " moves the car's ground on frames; set its "
                 "\"updateType\" to \"Fixed\" so the level plays alike at every frame rate");
}

// The fault lies with the object and not with a value of the component, so the place is the
// component's definition and not one of its fields. `why` ends the sentence, so it must read on
// after "so".
void NeedsTrigger(const Checked& c, Problems& out, const engine::Component* comp, const std::string& why) {
  if (!HasTrigger(comp->gameObject()))
    out.Add(c.places->Component(comp), comp->GetTypeInfo()->name + ": its object " + comp->gameObject()->Path() +
                                           " has no trigger collider, so " + why);
}

// Runs once for each trigger of a pair, so a fault of the shared parent is found from both. The
// two reports have different places and are therefore both kept by Problems.
void Planks(const Checked& c, Problems& out, const BridgePlankHelper* h) {
  const Places& at = *c.places;
  const engine::GameObject* sibling = h->SiblingTrigger.Get();
  // The order matters: the null test guards the dereferences after it, and the self test must
  // precede the last two, which a trigger naming itself would pass, having the component and the
  // same parent.
  if (!sibling)
    FieldProblem(out, at, h, "SiblingTrigger", -1, "empty: the other trigger of the pair never takes over");
  else if (sibling == h->gameObject())
    FieldProblem(out, at, h, "SiblingTrigger", -1, "is this trigger itself; it names the other trigger of the pair");
  else if (!sibling->GetComponent<BridgePlankHelper>())
    FieldProblem(out, at, h, "SiblingTrigger", -1, sibling->Path() + " has no BridgePlankHelper");
  else if (sibling->transform()->parent() != h->transform()->parent())
    FieldProblem(out, at, h, "SiblingTrigger", -1, sibling->Path() + " is not among this trigger's planks");
  NeedsTrigger(c, out, h, "it meets no plank");
  if (!h->GetComponent<engine::Rigidbody>())
    out.Add(at.Component(h), "BridgePlankHelper: " + h->gameObject()->Path() +
                                 " has no Rigidbody; a trigger without a body does not see the planks it passes");
  // Without a parent there are no children to count, so the rest of the check cannot run. The
  // sibling, trigger and body problems have been reported by then.
  engine::Transform* pile = h->transform()->parent();
  if (!pile) {
    out.Add(at.Component(h), "BridgePlankHelper: " + h->gameObject()->Path() +
                                 " has no parent; the planks are its parent's other children");
    return;
  }
  // Every child is either a trigger, known by its BridgePlankHelper, or a plank. This trigger is a
  // child of the pile as well, so `helpers` ends up at least 1.
  int helpers = 0, planks = 0;
  for (engine::Transform* child : pile->children()) {
    engine::GameObject* go = child->gameObject();
    if (go->GetComponent<BridgePlankHelper>()) {
      ++helpers;
      continue;
    }
    ++planks;
    const std::string layer = engine::LayerMask::LayerToName(go->layer());
    // One substring test accepts both layers, because "BridgePlankIgnore" begins with
    // "BridgePlank".
    if (layer.find("BridgePlank") == std::string::npos)
      out.Add(at.Component(h), "BridgePlankHelper: the plank " + go->Path() + " is on the layer \"" + layer +
                                   "\"; the triggers only see planks on \"BridgePlank\" or \"BridgePlankIgnore\"");
  }
  if (planks == 0)
    out.Add(at.Component(h), "BridgePlankHelper: " + pile->gameObject()->Path() + " holds no planks");
  // The plank count is taken as children less two, which is right just with exactly two triggers.
  // Six planks and two triggers make 8 children and give 6; with a single trigger the 7 children
  // would give 5, and with three the 9 would give 7.
  if (helpers != 2)
    out.Add(at.Component(h), "BridgePlankHelper: " + pile->gameObject()->Path() + " holds " +
                                 (helpers == 1 ? std::string("one trigger") : std::to_string(helpers) + " triggers") +
                                 "; the planks are counted as its children less two, so it holds the pair and the "
                                 "planks only");
}

}  // namespace

// Seesaws and bridges get two independent checks, the tween that moves the ground and the trigger
// that starts it, so one object can be reported for both.
void CheckSmallProps(const Checked& c, Problems& out) {
  const Places& at = *c.places;
  for (SeasawMove* s : c.All<SeasawMove>()) {
    GroundTween(c, out, s, "doAnimScript", s->doAnimScript.Get(), "seesaw");
    NeedsTrigger(c, out, s, "no tyre ever tilts the seesaw");
  }
  for (bridgeScript* b : c.All<bridgeScript>()) {
    GroundTween(c, out, b, "doTweenAnim", b->doTweenAnim.Get(), "bridge");
    NeedsTrigger(c, out, b, "the car never folds the bridge out");
  }
  for (BridgePlankHelper* h : c.All<BridgePlankHelper>()) Planks(c, out, h);
  for (Key* k : c.All<Key>()) NeedsTrigger(c, out, k, "the car never collects the key");
  // Zero is refused along with negative values, and each of the two times is reported under its
  // own field.
  for (CloudMove* m : c.All<CloudMove>()) {
    if (m->FirstTime <= 0) FieldProblem(out, at, m, "FirstTime", -1, "must be a positive number of seconds");
    if (m->LoopTime <= 0) FieldProblem(out, at, m, "LoopTime", -1, "must be a positive number of seconds");
  }
  for (WaterMove* w : c.All<WaterMove>())
    if (!w->MeshRenderer) FieldProblem(out, at, w, "MeshRenderer", -1, "empty: no water surface to move");
  for (AutoMoveAndRotate2* a : c.All<AutoMoveAndRotate2>())
    if (!a->Target) FieldProblem(out, at, a, "Target", -1, "empty: nothing to sit on");
  for (FollowObj* f : c.All<FollowObj>())
    if (!f->Target) FieldProblem(out, at, f, "Target", -1, "empty: nothing to follow");
  // Both bounds are needed, and they are tested apart so that the report names the one that is
  // empty.
  for (ClampRotator* r : c.All<ClampRotator>()) {
    if (!r->Right) FieldProblem(out, at, r, "Right", -1, "empty: the turn has no right bound");
    if (!r->Left) FieldProblem(out, at, r, "Left", -1, "empty: the turn has no left bound");
  }
}

}  // namespace check

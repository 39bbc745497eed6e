// Cargo stations, the car's block holder and the stations' counters: what would leave a block with no place to go,
// a pass that can never start or end, or a label that counts something else than the pile.
#include <set>
#include <string>

#include "app/check/PropRules.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/world/CargoArea.h"
#include "game/world/DialogueBoxCounter.h"
#include "game/world/StacksParent.h"
#include "game/world/platformLoading2.h"

namespace check {
namespace {

// Empty entries never enter `seen`, so several of them are each reported as empty and not as
// repeats. For the list A, empty, A the report names entry 1 as empty and entry 2 as listed twice;
// the first A passes.
template <class T>
void CheckEntries(const Checked& c, Problems& out, const engine::Component* owner, const char* field,
                  const std::vector<engine::Ref<T>>& list, const char* what) {
  std::set<const T*> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const T* e = list[i].Get();
    if (!e) FieldProblem(out, *c.places, owner, field, int(i), std::string("empty entry: ") + what);
    else if (!seen.insert(e).second) FieldProblem(out, *c.places, owner, field, int(i), "listed twice");
  }
}

// `second` is true for every holder after the first. Such a holder is still checked in full, so
// its own faults show up next to the report that it is one too many.
void CheckHolder(const Checked& c, Problems& out, const StacksParent* s, bool second) {
  const Places& at = *c.places;
  if (second) FieldProblem(out, at, s, "StackersParent", -1, "a second StacksParent: the stations serve only the first they find");
  if (s->StackLimit < 1) FieldProblem(out, at, s, "StackLimit", -1, "below 1: no pass would move a block");
  // The kinematic test hangs on the else because it dereferences rb.
  if (!s->rb) FieldProblem(out, at, s, "rb", -1, "empty: the bottom block hangs from the holder's body");
  else if (!s->rb->isKinematic()) FieldProblem(out, at, s, "rb", -1, "the holder's body is not kinematic: it would not ride on the car");
  if (s->StackersParent.empty()) FieldProblem(out, at, s, "StackersParent", -1, "no stack places: no block can be stacked");
  CheckEntries(c, out, s, "StackersParent", s->StackersParent, "a stack place");
}

void CheckStation(const Checked& c, Problems& out, platformLoading2* st) {
  const Places& at = *c.places;
  // One empty list is fine, since a station may just load or just unload. It is a problem when
  // both are empty, because the station then has nothing to do.
  if (st->hingeJointsTransform.empty() && st->hingeJointsTransformParent.empty())
    FieldProblem(out, at, st, "hingeJointsTransform", -1, "neither a pile to load nor slots to unload into");
  CheckEntries(c, out, st, "hingeJointsTransform", st->hingeJointsTransform, "a block of the pile");
  CheckEntries(c, out, st, "hingeJointsTransformParent", st->hingeJointsTransformParent, "a slot");
  // The initializer passes over empty entries, which CheckEntries has already reported, before the
  // block is asked for its collider.
  for (size_t i = 0; i < st->hingeJointsTransform.size(); ++i)
    if (const engine::Transform* block = st->hingeJointsTransform[i].Get(); block && !block->GetComponent<engine::Collider>())
      FieldProblem(out, at, st, "hingeJointsTransform", int(i), "the block has no collider on its object: it could not be stacked or dragged");
  const DialogueBoxCounter* label = st->dialogueBoxCounter.Get();
  // A station without a label, or one that has no pile, is not compared. With six entries in the
  // pile and a CounterLimit of 5 the label is reported; the size includes empty and repeated
  // entries.
  if (!st->hingeJointsTransform.empty() && label && label->CounterLimit != int(st->hingeJointsTransform.size()))
    FieldProblem(out, at, st, "dialogueBoxCounter", -1,
                 "its label starts at " + std::to_string(label->CounterLimit) + " for a pile of " +
                     std::to_string(st->hingeJointsTransform.size()));
}

bool HasTrigger(const engine::GameObject* go) {
  for (engine::Collider* col : go->GetComponents<engine::Collider>())
    if (col->isTrigger()) return true;
  return false;
}

}  // namespace

void CheckCargoProps(const Checked& c, Problems& out) {
  const Places& at = *c.places;
  const std::vector<StacksParent*> holders = c.All<StacksParent>();
  for (size_t i = 0; i < holders.size(); ++i) CheckHolder(c, out, holders[i], i > 0);

  const std::vector<platformLoading2*> stations = c.All<platformLoading2>();
  // Sums the piles of all stations, since the one holder has to take the blocks of every one of
  // them.
  size_t blocks = 0;
  for (platformLoading2* st : stations) {
    CheckStation(c, out, st);
    blocks += st->hingeJointsTransform.size();
  }
  // The holder and the stations need to meet just in a whole level; a prefab or scene checked by
  // itself may carry one without the other. Piles of 4 and 3 make 7 blocks, so a first holder with
  // 6 places is reported and one with 7 passes. The test for no holders comes first because
  // holders[0] needs one.
  if (c.kind == Checked::Kind::Level && !stations.empty()) {
    if (holders.empty())
      FieldProblem(out, at, stations[0], "hingeJointsTransform", -1, "the level has no StacksParent: no car can take the cargo");
    else if (holders[0]->StackersParent.size() < blocks)
      FieldProblem(out, at, holders[0], "StackersParent", -1,
                   std::to_string(holders[0]->StackersParent.size()) + " stack places for the " + std::to_string(blocks) +
                       " blocks of the level's piles");
  }

  for (DialogueBoxCounter* d : c.All<DialogueBoxCounter>()) {
    if (!d->BoxCounter) FieldProblem(out, at, d, "BoxCounter", -1, "empty: the count has no label to show in");
    if (d->CounterLimit < 0) FieldProblem(out, at, d, "CounterLimit", -1, "is negative");
  }
  // The trigger must be on the station's own object; one on a child does not satisfy HasTrigger.
  for (CargoArea* a : c.All<CargoArea>())
    if (!HasTrigger(a->gameObject()))
      FieldProblem(out, at, a, "onCarEnter", -1, "the object has no trigger collider: the station never hears the car");
}

}  // namespace check

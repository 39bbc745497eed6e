// What a level template must hold for the car hub, the HUD and the camera to start and for the level to be
// playable to its end. The hub and the HUD do not guard against most of these at level start.
#include <algorithm>
#include <functional>
#include <numeric>
#include <set>

#include "app/check/Rules.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/SplineFollower.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/core/ReArrangmentAreaScript.h"
#include "game/flow/PrefsManager.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/MainPart.h"
#include "game/parts/Platform.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/Weight.h"
#include "game/parts/WeightPosition.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/Taskbar.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"
#include "game/world/CheckPointFlag.h"
#include "game/world/FinishTarget.h"

namespace check {
namespace {

using engine::GameObject;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Accepts the prefix followed by at least one digit and nothing else: "Level_12" passes, "Level_"
// is too short and "Level_1a" fails on the letter.
bool IsLevelName(const std::string& name) {
  const std::string prefix = "Level_";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + prefix.size(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Looks at the object's own colliders; one trigger among several is enough.
bool HasTrigger(const GameObject* go) {
  for (engine::Collider* col : go->GetComponents<engine::Collider>())
    if (col->isTrigger()) return true;
  return false;
}

/// Whether any content call in the file names `method` (buttons, events, tween callbacks).
bool CallsMethod(const engine::PrefabNode& n, const std::string& method) {
  // An object counts as a call when it has both "method" and "target"; otherwise its values are
  // searched, so calls nested in lists or sub-objects are found. The contains test has to come
  // first, because operator[] on a const json needs an existing key.
  std::function<bool(const nlohmann::json&)> scan = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      if (j.contains("method") && j["method"] == method && j.contains("target")) return true;
      for (auto& [k, v] : j.items())
        if (scan(v)) return true;
    } else if (j.is_array()) {
      for (auto& v : j)
        if (scan(v)) return true;
    }
    return false;
  };
  for (auto& c : n.components)
    for (auto& s : c.fieldSets)
      if (scan(s.values)) return true;
  for (auto& ch : n.children)
    if (CallsMethod(ch, method)) return true;
  return false;
}

/// The slots of one body design's slot group, as KeepTyrePossesRef fills them on creation.
std::vector<TyrePosition*> GroupSlots(const KeepTyrePossesRef* group) {
  // A filled list wins over the children, even if some entries are empty: [A, empty, B] gives two
  // slots and the children are not looked at. Only an empty list falls back to the direct children
  // with a TyrePosition. A null group gives no slots.
  std::vector<TyrePosition*> out;
  if (!group) return out;
  if (!group->tyrePossesRef.empty()) {
    for (auto& s : group->tyrePossesRef)
      if (s) out.push_back(s.Get());
    return out;
  }
  for (engine::Transform* child : group->transform()->children())
    if (auto* slot = child->gameObject()->GetComponent<TyrePosition>()) out.push_back(slot);
  return out;
}

// The body design number is the index into the list. A negative or too large number and an empty
// entry all give null, which callers report as a missing group.
const KeepTyrePossesRef* Group(const std::vector<engine::Ref<KeepTyrePossesRef>>& list, int design) {
  return design >= 0 && size_t(design) < list.size() ? list[size_t(design)].Get() : nullptr;
}

// The walk starts at the object itself, so an object counts as inside itself.
bool IsInside(const GameObject* go, const GameObject* root) {
  for (const engine::Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

// Checks one level template in a single Run. Run finds the car hub and the HUD first, then Limits
// works out how many parts the level can hand out, and the later steps measure the pools, slots
// and controls against those numbers. Problems are collected rather than stopping at the first,
// except that without a hub there is nothing left to measure. The references are not owned, so the
// Checked, its Places and the Problems must outlive the object.
class LevelCheck {
 public:
  LevelCheck(const Checked& c, Problems& out) : c(c), at(*c.places), out(out) {}

  void Run() {
    if (!IsLevelName(c.name))
      out.Add(at.Root(), "a level template is named \"Level_\" and its number; " + Quote(c.name) + " is never loaded");
    // Needs neither the hub nor the HUD, so its problems are reported even when the level has no
    // car.
    RequiredObjects();
    auto hubs = c.All<CarManager>();
    if (hubs.empty()) {
      out.Add(at.Root(), "the level has no car: no object with a CarManager");
      return;
    }
    for (size_t i = 1; i < hubs.size(); ++i)
      out.Add(at.Component(hubs[i]), "a second CarManager (" + hubs[i]->gameObject()->Path() + "); the level has one car hub");
    // With several hubs, the first one found is the one all later steps check.
    hub = hubs.front();
    auto huds = c.All<UIManager>();
    if (huds.empty()) out.Add(at.Root(), "the level has no HUD: no object with a UIManager");
    else hud = huds.front();
    for (size_t i = 1; i < huds.size(); ++i)
      out.Add(at.Component(huds[i]), "a second UIManager (" + huds[i]->gameObject()->Path() + "); the level has one HUD");
    // Must come before the steps below: they read tyreMax, weightMax and extraPlatforms, which are
    // 0 until then and would make most count checks pass.
    Limits();
    Car();
    Pools();
    Checkpoints();
    Hud();
    Finish();
  }

 private:
  void RequiredObjects() {
    auto objects = c.Objects();
    // One active object of the name is enough, so an inactive namesake before it does no harm. If
    // only inactive ones are found, the message says so instead of claiming that the object is
    // missing.
    auto named = [&](const std::string& name) {
      bool any = false;
      for (GameObject* go : objects)
        if (go->name() == name) {
          if (c.WouldBeActive(go)) return;
          any = true;
        }
      out.Add(at.Root(), any ? "the object " + Quote(name) + " is inactive; the car hub finds it by name at level start"
                             : "no object named " + Quote(name) + "; the car hub finds it by name at level start");
    };
    named("TempParent");
    bool sensor = false;
    for (GameObject* go : objects) sensor = sensor || (go->CompareTag("ReArrangementCol") && c.WouldBeActive(go));
    if (!sensor)
      out.Add(at.Root(), "no active object tagged \"ReArrangementCol\" (the car's rearrangement point the hub finds at level start)");
    GameObject* camera = nullptr;
    // Stops at the first active, tagged object whose Camera is enabled; that object alone is then
    // checked for a CameraFollower.
    for (GameObject* go : objects)
      if (go->CompareTag("MainCamera") && c.WouldBeActive(go))
        if (auto* cam = go->GetComponent<engine::Camera>(); cam && cam->enabled()) {
          camera = go;
          break;
        }
    if (!camera) out.Add(at.Root(), "no main camera: no active object tagged \"MainCamera\" with an enabled Camera");
    else if (!camera->GetComponent<CameraFollower>())
      out.Add(at.Component(camera->GetComponent<engine::Camera>()),
              "the main camera " + Quote(camera->Path()) + " has no CameraFollower");
    auto prefs = c.All<PrefsManager>();
    if (prefs.empty()) out.Add(at.Root(), "no PrefsManager: the saved build is never rebuilt");
    for (size_t i = 1; i < prefs.size(); ++i) out.Add(at.Component(prefs[i]), "a second PrefsManager");
  }

  // Works out the most parts of each sort the player can hold by the last checkpoint: the larger
  // of the two start limits plus all checkpoint increases. With TyreLimit 2, fixedStartTyreLimit 4
  // and CheckPointTyres {1, 2}, tyreMax is 4 + 3 = 7, or 4 if there are no styles.
  void Limits() {
    const bool noStyles = hub->CheckpointTyreStyles.empty();  // the hub then drops the tyre increases
    auto sum = [](const std::vector<int32_t>& v) { return std::accumulate(v.begin(), v.end(), 0); };
    tyreMax = std::max(hub->TyreLimit, hub->fixedStartTyreLimit) + (noStyles ? 0 : sum(hub->CheckPointTyres));
    platformMax = std::max(hub->PlatformLimit, hub->fixedStartPlatformLimit) + sum(hub->CheckPointPlatforms);
    weightMax = std::max(hub->WeightLimit, hub->fixedStartweightLimit) + sum(hub->CheckPointWeights);
    // The platform limit includes the main body, which does not come from the pool: a maximum of 3
    // needs 2 pooled platforms. The clamp keeps a limit of 0 from giving -1, which Pools would
    // turn into a huge size_t.
    extraPlatforms = std::max(0, platformMax - 1);
    for (auto [name, v] : {std::pair{"TyreLimit", hub->TyreLimit}, {"PlatformLimit", hub->PlatformLimit},
                           {"WeightLimit", hub->WeightLimit}})
      if (v < 0) FieldProblem(out, at, hub, name, -1, "is negative");
    if (hub->PlatformLimit < 1) FieldProblem(out, at, hub, "PlatformLimit", -1, "counts the main body, so it is at least 1");
  }

  static std::string LimitText(int max) {
    return "allows up to " + std::to_string(max) + " with the checkpoint increases";
  }

  // Checks the hub's references. Several are needed only under a condition, such as the parents
  // for returned parts, so a level that does not use a feature may leave its fields empty.
  void Car() {
    GameObject* car = hub->gameObject();
    if (car->GetComponentsInChildren<::MainPart>(true).empty())
      out.Add(at.Component(hub), "the car " + Quote(car->Path()) + " has no MainPart (its main body)");
    if (!hub->MainPart) FieldProblem(out, at, hub, "MainPart", -1, "empty: the main body's renderer starts the stuck check");
    // A spline level may go without a Target; it needs a SplineFollower instead, checked below.
    if (!hub->Target && !hub->SplineLevel) FieldProblem(out, at, hub, "Target", -1, "empty: the car drives toward the course's goal");
    if (!hub->CarPositioner) FieldProblem(out, at, hub, "CarPositioner", -1, "empty: the car's positioner is needed by the rebuild and the Go control");
    if (extraPlatforms > 0 && !hub->TyreParent)
      FieldProblem(out, at, hub, "TyreParent", -1, "empty: the tyres of a deleted platform go back there");
    // Weights can only go back from a deleted platform if the level allows both extra platforms
    // and weights.
    if (extraPlatforms > 0 && weightMax > 0 && !hub->WeightParent)
      FieldProblem(out, at, hub, "WeightParent", -1, "empty: the weights of a deleted platform go back there");
    if (hub->SplineLevel && !car->GetComponent<engine::SplineFollower>())
      FieldProblem(out, at, hub, "SplineLevel", -1, "a spline level needs a SplineFollower on the car's object");
    // The prefab matters only when the switch is on and no marker is assigned in the level.
    if (hub->CameraSwitchBool && !hub->GoAngle && !c.library->Exists("GoAngle"))
      FieldProblem(out, at, hub, "CameraSwitchBool", -1, "no prefab named \"GoAngle\" to make the go-angle marker from");
    for (auto [field, name] : {std::pair{"giftPannelName", &hub->giftPannelName}, {"giftClaimPannelName", &hub->giftClaimPannelName}})
      if (!c.library->Exists(*name)) FieldProblem(out, at, hub, field, -1, "no prefab named " + Quote(*name));
    for (size_t i = 0; i < hub->Slopes.size(); ++i)
      if (!hub->Slopes[i]) FieldProblem(out, at, hub, "Slopes", int(i), "empty entry");
  }

  // Reports bad entries of one hub list and returns the rest in list order, without empty or
  // repeated ones, so that callers count real parts. For [A, empty, A, B] it reports entries 1 and
  // 2 and returns A and B. An entry that is wrongly active is reported but still returned, so it
  // does not cause a second problem about too few parts.
  template <class T>
  std::vector<T*> PoolList(const std::vector<engine::Ref<T>>& list, const char* field, bool mustBeInactive) {
    std::vector<T*> out_;
    std::set<T*> seen;
    for (size_t i = 0; i < list.size(); ++i) {
      T* p = list[i].Get();
      if (!p) {
        FieldProblem(out, at, hub, field, int(i), "empty entry");
        continue;
      }
      // Keeps the first mention and reports the later one; counting a part twice would hide a pool
      // that is too small.
      if (!seen.insert(p).second) {
        FieldProblem(out, at, hub, field, int(i), Quote(p->gameObject()->Path()) + " is listed twice");
        continue;
      }
      if (mustBeInactive && p->gameObject()->activeSelf())
        FieldProblem(out, at, hub, field, int(i), Quote(p->gameObject()->Path()) + " is active at start; pooled parts wait inactive until the build adds them");
      out_.push_back(p);
    }
    return out_;
  }

  // Compares what the hub's pools and slots offer with the maxima from Limits. Platforms come
  // first, because which of them the car can carry decides which weight and tyre slots count.
  void Pools() {
    auto platforms = PoolList(hub->Platforms, "Platforms", true);
    auto platformSlots = PoolList(hub->PlatformPositions, "PlatformPositions", false);
    auto tyres = PoolList(hub->Tyres, "Tyres", true);
    auto weights = PoolList(hub->Weights, "Weights", true);
    auto weightSlots = PoolList(hub->WeightPositions, "WeightPositions", false);

    // The need for platforms leaves out the main body, so 1 is added back for the text: a need of
    // 2 reads "allows up to 3", which matches the PlatformLimit the author of the level sees. A
    // need of 0 never reports.
    auto tooFew = [&](const char* limitField, int need, const char* what, size_t have) {
      if (int(have) < need)
        FieldProblem(out, at, hub, limitField, -1, LimitText(need + (std::string(limitField) == "PlatformLimit" ? 1 : 0)) +
                                               ", but there are only " + std::to_string(have) + " " + what);
    };
    tooFew("PlatformLimit", extraPlatforms, "pooled platforms (Platforms)", platforms.size());
    tooFew("PlatformLimit", extraPlatforms, "platform slots (PlatformPositions)", platformSlots.size());
    tooFew("TyreLimit", tyreMax, "pooled tyres (Tyres)", tyres.size());
    tooFew("WeightLimit", weightMax, "pooled weights (Weights)", weights.size());

    // The platforms the car can carry are the first ones of the pool.
    std::vector<::Platform*> usable(platforms.begin(), platforms.begin() + std::min(platforms.size(), size_t(extraPlatforms)));

    size_t usableWeightSlots = 0;
    for (WeightPosition* slot : weightSlots) {
      if (!slot->gameObject()->CompareTag("WeightPos"))
        out.Add(at.Component(slot), "the weight slot " + Quote(slot->gameObject()->Path()) + " is tagged " +
                                        Quote(slot->gameObject()->tag()) + "; dragged weights look for \"WeightPos\"");
      // The search covers the whole pool, not just the usable platforms, so that a slot on a
      // surplus platform is recognised as such and not judged as a slot elsewhere on the car.
      const ::Platform* on = nullptr;
      for (::Platform* p : platforms)
        if (IsInside(slot->gameObject(), p->gameObject())) on = p;
      // A slot on a platform counts if that platform is among the usable ones, whatever its active
      // state, since pooled platforms start inactive. Any other slot must be active at start. With
      // 2 extra platforms and a pool of 4, slots on the last two platforms do not count.
      if (on ? std::find(usable.begin(), usable.end(), on) != usable.end() : c.WouldBeActive(slot->gameObject()))
        ++usableWeightSlots;
    }
    tooFew("WeightLimit", weightMax, "weight slots the car can offer (WeightPositions)", usableWeightSlots);

    auto parts = hub->gameObject()->GetComponentsInChildren<::MainPart>(true);
    ::MainPart* body = parts.empty() ? nullptr : parts.front();
    // Returns without a message because Car has already reported the missing MainPart.
    if (!body) return;
    // The swap button can change the body to Mesh1, so that design must offer enough slots too. It
    // is added only if it differs from the car's own design, which keeps the same problems from
    // being reported twice.
    std::vector<int> designs{int(hub->PlatformType)};
    if (hub->isUsingSwapButton && designs.front() != int(CarManager::platformtype::Mesh1))
      designs.push_back(int(CarManager::platformtype::Mesh1));
    for (int design : designs) {
      const KeepTyrePossesRef* group = Group(body->tyreRef, design);
      if (!group) {
        FieldProblem(out, at, body, "tyreRef", -1, "no tyre slot group for body design " + std::to_string(design) +
                                               (design == int(hub->PlatformType) ? " (the car's PlatformType)" : " (the swap button's body)"));
        continue;
      }
      // Collects the slots the car has in this design when fully built: those of the body, then
      // those of each usable platform.
      std::vector<TyrePosition*> slots = GroupSlots(group);
      for (::Platform* p : usable) {
        const KeepTyrePossesRef* pg = Group(p->TyrePossesparent, design);
        if (!pg) {
          FieldProblem(out, at, p, "TyrePossesparent", -1, Quote(p->gameObject()->Path()) + " has no tyre slot group for body design " +
                                                       std::to_string(design));
          // The platform adds no slots for this design, so the total below may fall short and be
          // reported as well.
          continue;
        }
        for (TyrePosition* s : GroupSlots(pg)) slots.push_back(s);
      }
      for (TyrePosition* s : slots)
        if (!s->gameObject()->CompareTag("TyrePos"))
          out.Add(at.Component(s), "the tyre slot " + Quote(s->gameObject()->Path()) + " is tagged " +
                                       Quote(s->gameObject()->tag()) + "; dragged tyres look for \"TyrePos\"");
      // Each design must hold all the tyres by itself. With tyreMax 7, a body with 4 slots and two
      // platforms with 1 each, there are 6 slots and the design is reported.
      if (int(slots.size()) < tyreMax)
        FieldProblem(out, at, hub, "TyreLimit", -1, LimitText(tyreMax) + ", but body design " + std::to_string(design) +
                                                " with " + std::to_string(usable.size()) + " platforms has only " +
                                                std::to_string(slots.size()) + " tyre slots");
    }
  }

  // Holds the hub's parallel lists against each other: entry i of the flags and of the
  // rearrangement areas belongs to checkpoint i. The lists may be longer than the checkpoints but
  // not shorter.
  void Checkpoints() {
    // Empty entries count too, because the other lists are matched by position.
    const size_t n = hub->CheckPointsObj.size();
    for (size_t i = 0; i < n; ++i) {
      GameObject* cp = hub->CheckPointsObj[i].Get();
      if (!cp) {
        FieldProblem(out, at, hub, "CheckPointsObj", int(i), "empty entry");
        continue;
      }
      // This test and the two after it are independent, so one checkpoint can give up to three
      // problems.
      if (!cp->CompareTag("CheckPoint"))
        FieldProblem(out, at, hub, "CheckPointsObj", int(i), Quote(cp->Path()) + " is tagged " + Quote(cp->tag()) +
                                                             "; the car only reacts to triggers tagged \"CheckPoint\"");
      if (!HasTrigger(cp)) FieldProblem(out, at, hub, "CheckPointsObj", int(i), Quote(cp->Path()) + " has no trigger collider");
      if (!c.WouldBeActive(cp)) FieldProblem(out, at, hub, "CheckPointsObj", int(i), Quote(cp->Path()) + " is inactive at start");
    }
    const std::string count = std::to_string(n) + " checkpoint" + (n == 1 ? "" : "s");
    if (hub->Flags.size() < n)
      FieldProblem(out, at, hub, "Flags", -1, "the level has " + count + " but " + std::to_string(hub->Flags.size()) + " flags");
    for (size_t i = 0; i < hub->Flags.size(); ++i) {
      CheckPointFlag* f = hub->Flags[i].Get();
      if (!f) {
        // An empty entry matters only where there is a checkpoint for it; surplus flags that do
        // exist are still checked below.
        if (i < n) FieldProblem(out, at, hub, "Flags", int(i), "empty entry");
        continue;
      }
      if (!f->ParentFlag) FieldProblem(out, at, f, "ParentFlag", -1, "empty: the flag shown before the checkpoint");
      if (!f->ChildFlag) FieldProblem(out, at, f, "ChildFlag", -1, "empty: the flag shown once the checkpoint is taken");
    }
    if (hub->reArrangementAreas.size() < n)
      FieldProblem(out, at, hub, "reArrangementAreas", -1, "the level has " + count + " but " +
                                                       std::to_string(hub->reArrangementAreas.size()) + " rearrangement areas");
    for (size_t i = 0; i < hub->reArrangementAreas.size(); ++i) {
      GameObject* area = hub->reArrangementAreas[i].Get();
      if (!area) {
        // As with the flags, empty entries past the last checkpoint are let through.
        if (i < n) FieldProblem(out, at, hub, "reArrangementAreas", int(i), "empty entry");
        continue;
      }
      auto* script = area->GetComponent<ReArrangmentAreaScript>();
      if (!script) {
        FieldProblem(out, at, hub, "reArrangementAreas", int(i), Quote(area->Path()) + " has no ReArrangmentAreaScript");
        continue;
      }
      if (script->Sizes.size() < 2) FieldProblem(out, at, script, "Sizes", -1, "needs at least two entries (entry 1 is the width)");
      if (!HasTrigger(area)) out.Add(at.Component(script), Quote(area->Path()) + " has no trigger collider to stop the car");
    }
    // Styles are needed only for checkpoints that exist and have an entry in CheckPointTyres: 3
    // checkpoints with 2 increases need 2 styles.
    if (!hub->CheckPointTyres.empty() && hub->CheckpointTyreStyles.size() < std::min(n, hub->CheckPointTyres.size()))
      FieldProblem(out, at, hub, "CheckpointTyreStyles", -1, "has " + std::to_string(hub->CheckpointTyreStyles.size()) +
                                                         " entries; every checkpoint with a tyre increase unlocks a style");
    // The HUD may be null here, since Run goes on without one.
    if (n > 0 && hud && !hud->Taskbar)
      FieldProblem(out, at, hud, "Taskbar", -1, "empty: the level has " + count + " and the hub reads the checkpoint bar");
  }

  void Hud() {
    // Run has already reported the missing HUD.
    if (!hud) return;
    if (!hud->goButtonHolder) FieldProblem(out, at, hud, "goButtonHolder", -1, "empty: the Go control drives the car");
    // Each of these controls is required only if Limits found that the level can hand out that
    // sort of part.
    if (tyreMax > 0 && !hud->TyrePopUpObj) FieldProblem(out, at, hud, "TyrePopUpObj", -1, "empty: tyres are added through the tyre pop-up");
    if (extraPlatforms > 0 && !hud->PlatformButton) FieldProblem(out, at, hud, "PlatformButton", -1, "empty: the level allows platforms");
    if (weightMax > 0 && !hud->WeightButton) FieldProblem(out, at, hud, "WeightButton", -1, "empty: the level allows weights");
    // A panel field may stay empty as long as the library has a prefab of that name to open in its
    // place.
    for (auto [field, ref, prefab] : {std::tuple{"LevelCompletePanel", &hud->LevelCompletePanel, "LevelCompletePanel"},
                                      {"LevelFailPanel", &hud->LevelFailPanel, "LevelFailPanel"}})
      if (!*ref && !c.library->Exists(prefab))
        FieldProblem(out, at, hud, field, -1, std::string("empty, and no prefab named \"") + prefab + "\" to open instead");
    // A missing bar is skipped here; Checkpoints reports it when the level has checkpoints.
    if (::Taskbar* bar = hud->Taskbar.Get()) {
      const size_t n = hub->CheckPointsObj.size();
      // The bar has one segment per checkpoint and one for the finish, so 2 checkpoints need 3
      // segments. Entries after those are not looked at.
      auto segments = [&](const char* field, const std::vector<engine::Ref<GameObject>>& list) {
        if (list.size() < n + 1)
          FieldProblem(out, at, bar, field, -1, "has " + std::to_string(list.size()) + " segments; the level's " + std::to_string(n) +
                                            " checkpoints and the finish need " + std::to_string(n + 1));
        for (size_t i = 0; i < list.size() && i <= n; ++i)
          if (!list[i]) FieldProblem(out, at, bar, field, int(i), "empty entry");
      };
      segments("Tasks", bar->Tasks);
      segments("TasksCompleted", bar->TasksCompleted);
      // The width is looked up by the number of checkpoints, so entry n must exist: 2 checkpoints
      // need a list of at least 3.
      if (bar->imgXsize.size() <= n)
        FieldProblem(out, at, bar, "imgXsize", -1, "has no bar width for " + std::to_string(n) + " checkpoints (needs entry " +
                                               std::to_string(n) + ")");
    }
  }

  // Checks that the level can end: something must lead to the win, either a FinishTarget or a call
  // by name, and there must be a finish line to cross.
  void Finish() {
    bool called = false;
    // Calls by method name are searched in the definition's JSON, not in the live objects.
    for (const auto& root : c.def->roots) called = called || CallsMethod(root, "Finish2") || CallsMethod(root, "FinishCaller");
    if (c.All<FinishTarget>().empty() && !called)
      out.Add(at.Root(), "the level cannot be won: no FinishTarget (nothing calls the car hub's Finish2)");
    // Reads the layer from the running engine, so the engine must still exist when the rules run.
    const int finishLayer = engine::Engine::Current()->project().NameToLayer("FinishLine");
    bool line = false;
    // One object has to meet all the conditions at once. The test for 0 or more keeps an undefined
    // layer name from matching anything.
    for (GameObject* go : c.Objects())
      line = line || (go->layer() == finishLayer && finishLayer >= 0 && HasTrigger(go) && c.WouldBeActive(go));
    if (!line) out.Add(at.Root(), "no finish line: no active trigger on the layer \"FinishLine\" (the finish sequence never starts)");
  }

  const Checked& c;
  const Places& at;
  Problems& out;
  // Set in Run before any step that uses it, and not null from then on.
  CarManager* hub = nullptr;
  // Stays null if the level has no HUD, so steps that use it test it first.
  UIManager* hud = nullptr;
  int tyreMax = 0, platformMax = 1, weightMax = 0, extraPlatforms = 0;
};

}  // namespace

void CheckLevel(const Checked& c, Problems& out) { LevelCheck(c, out).Run(); }

}  // namespace check

/*
 * Carries a pooled tyre from pick-up to drop and matches its mesh, capsule and wheel radius to its
 * kind. Update selects the tyre under the finger through the hub and turns its capsule into a
 * trigger. During the drag OnTriggerEnter notes a suitable slot in TargetTyrePos, and TouchUpFunc
 * seats the tyre there and makes the capsule solid again. Tyre and slot point at each other, so
 * both sides must change together. The layer collision switch and the hub's inHand flag are shared
 * by all tyres.
 */
#include "game/parts/Tyre.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Outline.h"
#include "engine/tween/Spinner.h"
#include "game/core/CarManager.h"
#include "game/core/Touches.h"
#include "game/drive/wheel.h"
#include "game/flow/SoundsManager.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/TyreHighlight.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/WeightHighlight.h"
#include "game/parts/WeightPosition.h"
#include "game/ui/UIManager.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(Tyre, engine::Behaviour) {
  t.Field("_Bouncy", &Tyre::_Bouncy);
  t.Field("tyreMeshesSkids", &Tyre::tyreMeshesSkids);
  t.Field("TyreRotate", &Tyre::TyreRotate);
  t.Field("TyrePhysics", &Tyre::TyrePhysics);
  t.Field("TyreMeshes", &Tyre::TyreMeshes);
  t.Field("TyreEnumDesign", &Tyre::TyreEnumDesign);
  t.Field("TyreEnumSize", &Tyre::TyreEnumSize);
  t.Field("TyreID", &Tyre::TyreID);
  t.Field("currentTyrePos", &Tyre::currentTyrePos);
  t.Field("TargetTyrePos", &Tyre::TargetTyrePos);
  t.Field("inHand", &Tyre::inHand);
  t.Field("TyreHighlighters", &Tyre::TyreHighlighters);
  t.Field("CurrTyreIndex", &Tyre::CurrTyreIndex);
  t.Field("CurrTyreIndexBool", &Tyre::CurrTyreIndexBool);
  t.Field("SoundBool", &Tyre::SoundBool);
  t.Field("BouncyBool", &Tyre::BouncyBool);
  t.Field("minX", &Tyre::minX);
  t.Method("TyreSetter", &Tyre::TyreSetter);
  t.Method("SetTyre", &Tyre::SetTyre);
  t.Method("TouchUpFunc", &Tyre::TouchUpFunc);
  // The cast picks the one-argument overload, since the bare name would be ambiguous.
  t.Method("TyrePhysicsSetter", static_cast<void (Tyre::*)(bool)>(&Tyre::TyrePhysicsSetter));
  t.Method("BouncyPhysicMaterialApplier", &Tyre::BouncyPhysicMaterialApplier);
  t.Method("BouncyPhysicMaterialRemover", &Tyre::BouncyPhysicMaterialRemover);
  t.Method("BouncyPhysicMaterialApplierCaller", &Tyre::BouncyPhysicMaterialApplierCaller);
  t.Method("LayerIgnoreDisabler", &Tyre::LayerIgnoreDisabler);
}

bool engine::FieldCodec<TyreMeshesSkids>::Read(TyreMeshesSkids& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected a TyreMeshesSkids object, got " + j.dump());
    return false;
  }
  bool ok = true;
  for (auto& [k, x] : j.items()) {
    // Read stands to the left of && so that it still runs after an earlier member has failed, and
    // one pass reports every bad member.
    if (k == "Mesh") ok = FieldCodec<Ref<GameObject>>::Read(v.Mesh, x, ctx) && ok;
    else if (k == "SkidMarkPoint1") ok = FieldCodec<Ref<Transform>>::Read(v.SkidMarkPoint1, x, ctx) && ok;
    else if (k == "SkidMarkPoint2") ok = FieldCodec<Ref<Transform>>::Read(v.SkidMarkPoint2, x, ctx) && ok;
    else if (k == "ParticleEffectSmokeLeft") ok = FieldCodec<Ref<ParticleSystem>>::Read(v.ParticleEffectSmokeLeft, x, ctx) && ok;
    else if (k == "ParticleEffectSmokeRight") ok = FieldCodec<Ref<ParticleSystem>>::Read(v.ParticleEffectSmokeRight, x, ctx) && ok;
    else {
      ctx.Error("unknown member \"" + k + "\" of TyreMeshesSkids");
      ok = false;
    }
  }
  return ok;
}

nlohmann::json engine::FieldCodec<TyreMeshesSkids>::Write(const TyreMeshesSkids& v) {
  return {{"Mesh", FieldCodec<Ref<GameObject>>::Write(v.Mesh)},
          {"SkidMarkPoint1", FieldCodec<Ref<Transform>>::Write(v.SkidMarkPoint1)},
          {"SkidMarkPoint2", FieldCodec<Ref<Transform>>::Write(v.SkidMarkPoint2)},
          {"ParticleEffectSmokeLeft", FieldCodec<Ref<ParticleSystem>>::Write(v.ParticleEffectSmokeLeft)},
          {"ParticleEffectSmokeRight", FieldCodec<Ref<ParticleSystem>>::Write(v.ParticleEffectSmokeRight)}};
}

namespace {
void IgnoreTyreFloorCheck(bool ignore) {
  const int tyre = engine::LayerMask::NameToLayer("Tyre");
  const int floor = engine::LayerMask::NameToLayer("IgnoreFloorCheck");
  // An unknown layer name gives a negative number, and then nothing is switched. The setting
  // belongs to the pair of layers, so it affects every tyre at once.
  if (tyre >= 0 && floor >= 0) engine::Physics::IgnoreLayerCollision(tyre, floor, ignore);
}

engine::GameObject* SelectedObject() {
  CarManager* hub = CarManager::Instance();
  engine::Outline* o = hub ? hub->currentOutlinedObj.Get() : nullptr;
  return o ? o->gameObject() : nullptr;
}
}  // namespace

void Tyre::Awake() {
  capCol = GetComponent<engine::CapsuleCollider>();
  _wheelCollider = capCol;
  _wheel = GetComponent<::wheel>();
  if (CarManager* hub = CarManager::Instance())
    for (size_t i = 0; i < hub->Tyres.size(); ++i)
      if (hub->Tyres[i].Get() == this) TyreID = int(i);
}

void Tyre::OnEnable() {
  // The two layers pass through each other for 0.2 seconds after activation, until
  // LayerIgnoreDisabler turns their collision on again.
  IgnoreTyreFloorCheck(true);
  Invoke("LayerIgnoreDisabler", 0.2f);
  if (UIManager* hud = UIManager::Instance(); hud && hud->isTutorialLevel) Invoke("SetTyre", 0.11f);
  // From the second activation on, the capsule stays off until TyreSetter has sized it and enables
  // it. Only when the key is still 0 is the capsule left alone; the key then becomes 1.
  if (PlayerPrefs::GetInt("GameStartedFirstTime") != 0) {
    if (engine::CapsuleCollider* c = capCol.Get()) c->SetEnabled(false);
  } else {
    PlayerPrefs::SetInt("GameStartedFirstTime", 1);
    if (CarManager* hub = CarManager::Instance()) hub->gameStartedFirstTime = true;
  }
}

void Tyre::OnDisable() {
  if (CarManager* hub = CarManager::Instance()) hub->TyreTouchingGround = false;
}

void Tyre::Start() {
  // The hub's isBouncyEnabled is read when the call fires, so a change made during these 4 seconds
  // still counts.
  Invoke("BouncyPhysicMaterialApplierCaller", 4.0f);
  // Update writes this local x back after each drag step, so a drag cannot shift the tyre along
  // its parent's x axis.
  minX = transform()->localPosition().x;
  UILayer = engine::LayerMask::NameToLayer("UI");
}

void Tyre::LayerIgnoreDisabler() { IgnoreTyreFloorCheck(false); }

void Tyre::TyreSetter(int tyreIndex) {
  CurrTyreIndex = tyreIndex;
  // The key is the bare id: tyre 3 set to kind 5 stores 5 under "3". Two tyres with the same id
  // would overwrite each other.
  PlayerPrefs::SetInt(std::to_string(TyreID), tyreIndex);
  if (engine::Engine* e = engine::Engine::Current()) {
    // The skins inventory keeps the previous kind when it is in the scene.
    engine::Behaviour* inventory = nullptr;
    e->ForEachObject([&](engine::GameObject* go) {
      // The walk goes on over the remaining objects after a match, so this test keeps the first
      // one found.
      if (inventory || !go->activeInHierarchy() || go->IsDestroyQueued()) return;
      if (auto* c = dynamic_cast<engine::Behaviour*>(go->GetComponent("InventoryUIManager"))) inventory = c;
    });
    // The method is looked up first, so a component without it gets no delayed call.
    if (inventory && inventory->GetTypeInfo() && inventory->GetTypeInfo()->FindMethod("PrevTyreIndexer"))
      inventory->Invoke("PrevTyreIndexer", 0.2f);
  }
  engine::CapsuleCollider* own = capCol.Get();
  for (size_t i = 0; i < TyreMeshes.size(); ++i) {
    engine::GameObject* mesh = TyreMeshes[i].Get();
    if (!mesh) continue;
    // An index outside the list hides every mesh and leaves the capsule and wheel as they were.
    if (int(i) != tyreIndex) {
      mesh->SetActive(false);
      continue;
    }
    mesh->SetActive(true);
    if (auto* size = mesh->GetComponent<engine::CapsuleCollider>()) {
      if (own) {
        own->SetRadius(size->radius());
        own->SetHeight(size->height());
      }
      // Wheel and capsule take their radius from the same collider, so the two agree.
      if (::wheel* w = _wheel.Get()) w->radius = size->radius();
    }
    if (own) own->SetEnabled(true);
  }
}

void Tyre::SetTyre() {
  CarManager* hub = CarManager::Instance();
  // Without a hub the tyre falls back to smallDesign1.
  const tyretype kind = hub ? hub->TyreType : tyretype::smallDesign1;
  // The tyre is of that kind in every respect, as a tyre from the pop-up is: its suspension's rest height and
  // the rebuild of a retry read the size.
  TyreEnumSize = SizeOf(kind);
  TyreEnumDesign = DesignOf(kind);
  TyreSetter(static_cast<int>(kind));
}

void Tyre::TyrePhysicsSetter(bool check) {
  CarManager* hub = CarManager::Instance();
  engine::CapsuleCollider* c = capCol.Get();
  if (!c) return;
  // The kind comes from the hub here, not from this tyre's CurrTyreIndex. A kind beyond the list
  // clears the material, as does a false `check`.
  const size_t kind = hub ? size_t(hub->TyreType) : 0;
  c->SetSharedMaterial(check && kind < TyrePhysics.size() ? TyrePhysics[kind] : nullptr);
}

void Tyre::TyrePhysicsSetter(bool check, int index) {
  engine::CapsuleCollider* c = capCol.Get();
  if (!c) return;
  c->SetSharedMaterial(check && index >= 0 && size_t(index) < TyrePhysics.size() ? TyrePhysics[size_t(index)] : nullptr);
}

void Tyre::BouncyPhysicMaterialApplierCaller() {
  CarManager* hub = CarManager::Instance();
  if (hub && hub->isBouncyEnabled) {
    BouncyBool = true;
    BouncyPhysicMaterialApplier();
  }
}

void Tyre::BouncyPhysicMaterialApplier() {
  // Delayed calls may arrive while bouncing is off; they take effect only once the caller method
  // has set BouncyBool.
  if (!BouncyBool) return;
  if (engine::CapsuleCollider* c = capCol.Get()) c->SetSharedMaterial(_Bouncy);
}

void Tyre::BouncyPhysicMaterialRemover() {
  // Pending calls are cancelled first, or one of them could put the bouncy material back in the
  // middle of a drag.
  CancelInvoke("BouncyPhysicMaterialApplier");
  CancelInvoke("BouncyPhysicMaterialApplierCaller");
  if (engine::CapsuleCollider* c = capCol.Get()) c->SetSharedMaterial(nullptr);
}

void Tyre::HideMarkers() {
  for (const engine::Ref<TyreHighlight>& h : TyreHighlighters)
    if (h) h->gameObject()->SetActive(false);
  TyreHighlighters.clear();
}

void Tyre::ShowMarker(TyrePosition* s) {
  // Earlier markers go first, so this tyre shows at most one at a time.
  HideMarkers();
  if (TyreHighlight* h = s->TyreHighlight.Get()) {
    h->gameObject()->SetActive(true);
    TyreHighlighters.push_back(h);
  }
}

void Tyre::Update() {
  CarManager* hub = CarManager::Instance();
  if (!hub || hub->CarUnSetBool) return;
  const auto touch = touches::First();
  if (!touch) return;

  // Pick-up.
  if (touch->phase == engine::TouchPhase::Began && !touches::OverUI()) {
    lastMousePoint = touch->position.x;
    engine::Camera* cam = engine::Camera::main();
    engine::RaycastHit hit;
    // Each active tyre runs this for the same touch, so the ray must hit this very object for the
    // tyre to react.
    if (cam && cam->enabled() && touches::RaycastFromMainCamera(touch->position, hit) && hit.collider &&
        hit.collider->gameObject() == gameObject() && IsActiveAndEnabled()) {
      if (auto* outline = GetComponent<engine::Outline>()) {
        hub->ObjSelected(outline);
        CurrTyreIndexBool = true;
        // Set before any marker appears, because TyreHighlight picks its ghost mesh from this
        // value when it is enabled.
        hub->CurrentTyreIndex = CurrTyreIndex;
        if (engine::CapsuleCollider* c = capCol.Get()) {
          BouncyPhysicMaterialRemover();
          SoundBool = true;
          // As a trigger the tyre passes through other bodies while dragged. The drag step below
          // also tests this flag, so being selected is not enough to be moved.
          c->SetIsTrigger(true);
        }
      }
    }
  }

  engine::GameObject* selected = SelectedObject();

  // Release: every tyre settles again.
  if (touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Canceled) {
    if (selected && selected->CompareTag("Tyre")) TouchUpFunc(false);
    return;
  }

  // Drag: the selected tyre follows the finger.
  if (!lastMousePoint || selected != gameObject()) return;
  engine::CapsuleCollider* c = capCol.Get();
  if (!c || !c->isTrigger() || gameObject()->name().find("Platform") != std::string::npos) return;
  if (touch->phase != engine::TouchPhase::Moved && touch->phase != engine::TouchPhase::Stationary) return;
  if (touches::OverUI()) {
    // Reaching the UI ends the drag at once and still seats the tyre. This also resets
    // lastMousePoint, so the drag cannot resume until a new touch begins.
    TouchUpFunc(true);
    return;
  }
  // Repeated on each drag step, because a LayerIgnoreDisabler still pending from an activation or
  // an earlier release turns it off.
  IgnoreTyreFloorCheck(true);
  inHand = true;
  hub->inHand = true;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // The finger is projected at the tyre's present distance from the camera less 0.144, so a
  // distance of 5 gives a depth of 4.856.
  const float depth = engine::Distance(transform()->position(), cam->transform()->position()) - 0.144f;
  const engine::Vec3 p = touches::WorldPointAt(touch->position, depth);
  const engine::Vec3 at = transform()->position();
  // World z is kept and only x and y follow the finger. The local x is restored afterwards, since
  // this world move can change it.
  transform()->SetPosition({p.x, p.y, at.z});
  engine::Vec3 local = transform()->localPosition();
  local.x = minX;
  transform()->SetLocalPosition(local);
  lastMousePoint = touch->position.x;
}

void Tyre::OnTriggerEnter(engine::Collider* other) {
  if (!inHand || !other || !other->CompareTag("TyrePos")) return;
  TyrePosition* s = other->GetComponent<TyrePosition>();
  // Two recorded tyres mean that the slot is contested, so it is refused even if this tyre is one
  // of them.
  if (!s || s->TriggeredTyre.size() > 1) return;
  // With no tyre recorded yet, a free slot becomes the target but shows no marker. If this tyre is
  // the one recorded, a free slot or its own slot becomes the target and shows its marker. If
  // another tyre is recorded, the target stays as it was.
  if (s->TriggeredTyre.empty()) {
    if (!s->isPositionOccupied) TargetTyrePos = s;
  } else if (s->TriggeredTyre.front().Get() == this) {
    if (s->isPositionOccupied) {
      if (s->Tyre.Get() == this) {
        TargetTyrePos = s;
        ShowMarker(s);
      }
    } else {
      ShowMarker(s);
      TargetTyrePos = s;
    }
  }
}

void Tyre::TouchUpFunc(bool ignore) {
  HideMarkers();
  lastMousePoint.reset();
  inHand = false;
  if (CarManager* hub = CarManager::Instance()) hub->inHand = false;
  Invoke("LayerIgnoreDisabler", 0.2f);

  // TargetTyrePos is not cleared by a drop, so a later release that reached no new slot uses the
  // last one noted. This branch serves a tyre without any target, which returns to its own slot.
  if (!TargetTyrePos) {
    if (TyrePosition* own = currentTyrePos.Get()) {
      own->isPositionOccupied = false;
      own->Tyre = nullptr;
      TargetTyrePos = own;
      transform()->SetPosition(own->transform()->position());
      own->Tyre = this;
      own->isPositionOccupied = true;
    }
  } else if (ignore || !touches::OverUI()) {
    TyrePosition* target = TargetTyrePos.Get();
    // The old slot is freed before the target is filled. When both are the same slot, the reverse
    // order would leave it marked free with the tyre sitting on it.
    if (TyrePosition* own = currentTyrePos.Get()) {
      own->isPositionOccupied = false;
      own->Tyre = nullptr;
    }
    transform()->SetPosition(target->transform()->position());
    // The true argument keeps the world position just set, so the tyre stays on the slot while its
    // parent changes.
    transform()->SetParent(target->transform()->parent(), true);
    // Read after the change of parent, because the local position depends on the parent.
    if (::wheel* w = _wheel.Get()) w->WheelstartPos = transform()->localPosition();
    target->isPositionOccupied = true;
    target->Tyre = this;
    currentTyrePos = target;
    if (ignore) Invoke("BouncyPhysicMaterialApplier", 1.0f);
  }

  // This acts on the selected object, not on this tyre. On a release each tyre runs this method,
  // and whichever comes first makes the dragged capsule solid.
  if (engine::GameObject* selected = SelectedObject())
    if (auto* c = selected->GetComponent<engine::CapsuleCollider>()) c->SetIsTrigger(false);
  // Only the picked-up tyre has this flag set, so the drop sound is not repeated by the others
  // settling on the same release.
  if (SoundBool) {
    SoundBool = false;
    if (SoundsManager* sounds = SoundsManager::Instance())
      if (engine::AudioSource* drop = sounds->Sound(SoundType::TyreDrop)) drop->Play();
  }
  CurrTyreIndexBool = false;
}

#include "game/world/Explosion.h"

#include <deque>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/DOTweenPath.h"
#include "game/core/CarManager.h"
#include "game/flow/SoundsManager.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/UIManager.h"

GAPCAR_REFLECT(Explosion, engine::Behaviour) {
  t.Field("Paths", &Explosion::Paths);
  t.Field("_Distance", &Explosion::_Distance);
  t.Field("ParticleEffect", &Explosion::ParticleEffect);
  t.Field("InstantiatedObj", &Explosion::InstantiatedObj);
  t.Field("CarChild", &Explosion::CarChild);
  t.Method("Starter", &Explosion::Starter);
  t.Method("LevelFailer", &Explosion::LevelFailer);
}

namespace {

/// The nearest object named `name` below `root` (breadth first), preferring one that shows.
engine::GameObject* FindBelow(engine::Transform* root, std::string_view name) {
  engine::GameObject* hidden = nullptr;
  std::deque<engine::Transform*> open{root};
  while (!open.empty()) {
    engine::Transform* t = open.front();
    open.pop_front();
    for (int i = 0; i < t->childCount(); ++i) {
      engine::Transform* c = t->GetChild(i);
      if (c->gameObject()->name() == name) {
        if (c->gameObject()->activeInHierarchy()) return c->gameObject();
        if (!hidden) hidden = c->gameObject();
      }
      open.push_back(c);
    }
  }
  return hidden;
}

}  // namespace

void Explosion::OnCollisionEnter(const engine::Collision& c) {
  CarManager* hub = CarManager::Instance();
  if (Started || !hub || c.gameObject != hub->gameObject()) return;
  Starter();
  if (UIManager* hud = UIManager::Instance())
    if (GoButtonHolder* go = hud->goButtonHolder.Get()) go->PointerUpFunc();
  // The button's frame step would stop the car only at the next frame, after more steps at a low frame rate:
  // stop it at this step, as at every frame rate.
  hub->MoveBool = false;
}

void Explosion::Starter() {
  if (Started) return;
  Started = true;
  for (const engine::Ref<engine::DOTweenPath>& ref : Paths) {
    engine::DOTweenPath* fuse = ref.Get();
    if (!fuse) continue;
    fuse->gameObject()->SetActive(true);
    fuse->DOPlay();
  }
}

void Explosion::LevelFailer() {
  // Several fuses may end on one charge; it blows once.
  if (m_blown) return;
  m_blown = true;
  if (SoundsManager* s = SoundsManager::Instance())
    if (engine::AudioSource* a = s->Sound(SoundType::Explosion)) a->Play();
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  engine::Transform* car = hub->transform();
  if (engine::Distance(transform()->position(), car->position()) >= _Distance) return;
  if (!ParticleEffect.empty()) InstantiatedObj = engine::Instantiate(ParticleEffect, car);
  CarChild = FindBelow(car, "Body");
  if (engine::GameObject* body = CarChild.Get()) body->SetActive(false);
  hub->isNotFreezingPosZ = true;
  if (engine::Rigidbody* rb = hub->Body()) rb->AddRelativeForce(engine::Vec3{0, 0, 1} * 500.0f);
  hub->Falling();
}

/*
 * Keeps the objects a scene owns and passes the game's scene calls on to the running engine. A
 * scene holds its objects through unique_ptr, and each object points back at it through m_scene,
 * so Adopt and Release change both sides together. The SceneManager functions keep no state: each
 * looks up Engine::Current() and either queues a request there or reads the engine's scene list.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() {
  // Children before parents is not needed: objects only point at each other through transforms.
  m_objects.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : m_objects)
    if (!o->transform()->parent()) out.push_back(o.get());
  return out;
}

// Appending keeps m_objects in creation order, which GetRootGameObjects and objects() rely on.
void Scene::Adopt(std::unique_ptr<GameObject> o) {
  o->m_scene = this;
  m_objects.push_back(std::move(o));
}

// Hands ownership to the caller; dropping the result destroys the object. An object this scene
// does not own gives null and changes nothing.
std::unique_ptr<GameObject> Scene::Release(GameObject* o) {
  auto it = std::find_if(m_objects.begin(), m_objects.end(), [o](auto& p) { return p.get() == o; });
  if (it == m_objects.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  // The slot is already empty after the move, so erasing it destroys nothing, and the other
  // objects keep their order.
  m_objects.erase(it);
  owned->m_scene = nullptr;
  return owned;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (Engine* e = Engine::Current()) e->RequestLoad(name, mode, nullptr);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  Engine* e = Engine::Current();
  if (!e) return;
  const auto& scenes = e->project().scenes;
  // With three scenes listed, 0 to 2 pass; -1 and 3 are logged and nothing is requested.
  if (buildIndex < 0 || size_t(buildIndex) >= scenes.size()) {
    spdlog::error("no scene with build index {} (project.json lists {})", buildIndex, scenes.size());
    return;
  }
  e->RequestLoad(scenes[size_t(buildIndex)], mode, nullptr);
}

// The result is never null. Without a current engine nothing is requested, so it stays at progress
// 0 and not done.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (Engine* e = Engine::Current()) e->RequestLoad(name, mode, op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (Engine* e = Engine::Current()) e->RequestUnload(name, op);
  return op;
}

Scene* SceneManager::GetActiveScene() {
  Engine* e = Engine::Current();
  return e ? e->activeScene() : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  Engine* e = Engine::Current();
  return e ? e->FindScene(name) : nullptr;
}

int SceneManager::sceneCount() {
  Engine* e = Engine::Current();
  return e ? int(e->scenes().size()) : 0;
}

// An index out of range gives null. The pointer does not own the scene, so it must not outlive the
// engine's entry.
Scene* SceneManager::GetSceneAt(int i) {
  Engine* e = Engine::Current();
  if (!e || i < 0 || size_t(i) >= e->scenes().size()) return nullptr;
  return e->scenes()[size_t(i)].get();
}

}  // namespace engine

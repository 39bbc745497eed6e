#pragma once
/// Scenes own game objects. Loads, unloads and the cross-load scene are handled by SceneManager.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}
  ~Scene();
  const std::string& name() const { return m_name; }
  int buildIndex() const { return m_buildIndex; }
  bool isLoaded() const { return m_loaded; }
  /// Root objects in order.
  std::vector<GameObject*> GetRootGameObjects() const;
  /// Every object of the scene (roots and descendants) in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  friend class SceneManager;
  friend class PrefabInstantiator;
  void Adopt(std::unique_ptr<GameObject> o);
  std::unique_ptr<GameObject> Release(GameObject* o);

  std::string m_name;
  int m_buildIndex = -1;
  bool m_loaded = true;
  std::vector<std::unique_ptr<GameObject>> m_objects;
};

/// A background scene load. The scene is prepared, then held at progress 0.9 until allowSceneActivation.
class AsyncOperation {
 public:
  bool allowSceneActivation = true;
  bool isDone() const { return m_done; }
  float progress() const { return m_progress; }

 private:
  friend class SceneManager;
  friend class Engine;
  bool m_done = false;
  float m_progress = 0;
};

enum class LoadSceneMode { Single, Additive };

/// Scene loading as game code calls it. Loads happen at the end of the frame.
struct SceneManager {
  /// Replaces all loaded scenes (objects kept with DontDestroyOnLoad survive) at the end of the frame.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  static Scene* GetActiveScene();
  static Scene* GetSceneByName(const std::string& name);
  static int sceneCount();
  static Scene* GetSceneAt(int i);
};

}  // namespace engine

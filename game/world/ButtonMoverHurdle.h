#pragma once
// A pressure button: while a tyre rests on it, it stays pressed and slides its platform into place (x and z
// glide, y rises ever faster); let go before the platform arrives, the platform glides back. Every push and
// release is announced to the whole scene (a gate counts them).
#include <functional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace engine {
class Renderer;
}

/// A process-wide event without arguments. Listeners go by the id Add returns; one may add or remove listeners
/// while the event runs (the running call sees the list as it was).
class ButtonEvent {
 public:
  int Add(std::function<void()> listener);
  void Remove(int id);
  void Invoke() const;
  size_t ListenerCount() const { return m_listeners.size(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> m_listeners;
  int m_nextId = 1;
};

class ButtonMoverHurdle : public engine::MonoBehaviour {
 public:
  /// A tyre started pressing some button; a tyre left a pressed button.
  static inline ButtonEvent ButtonPushed;
  static inline ButtonEvent ButtonUnPushed;

  /// The transform the button slides in; may be absent (a button that only counts).
  engine::Ref<engine::Transform> Platform;
  engine::Vec3 Initial_PlatformScale{1, 1, 1};
  engine::Vec3 Initial_PlatformPos{};
  engine::Vec3 Initial_Scale{1, 1, 1};
  engine::Vec3 Initial_Pos{};
  bool isPushing = false;
  /// The platform never locks in place: it goes back whenever nothing holds the button.
  bool PushNotToBeCompleted = false;
  engine::MaterialPtr GreenMaterial;
  engine::MaterialPtr CurrentMaterial;
  engine::Ref<engine::Renderer> _MeshRenderer;

  /// Locks the button in its pressed look, also after a release.
  void GreenMaterialFixer();

  /// The helper's car is off the platform: the button is free unless a tyre still rests on it.
  void HelperReleased();

  bool pushedOneTime() const { return PushedOneTime; }
  bool pushCompleted() const { return PushCompleted; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;

 private:
  void MoveButton(engine::Vec3 pos, engine::Vec3 scale);
  void CountPush(bool pushed);
  bool PushedOneTime = false;
  bool PushCompleted = false;
  bool ExitedOneTime = false;
  float InterPolator = 0;
  /// This button's push is in the scene's count: every ButtonPushed it raised gets its ButtonUnPushed.
  bool m_counted = false;
  int m_tyreContacts = 0;
  engine::Tween m_move, m_scale;
};

#pragma once
// An obstacle that plays its designer-made tween list (moving, turning or scaling itself), started at once, by a
// button or by another component. As a touch failer it knocks the car away and fails the level.
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/world/HurdleTweens.h"

namespace engine {
class Renderer;
}

class Hurdles : public engine::MonoBehaviour {
 public:
  /// Waits for Starter instead of starting with the level.
  bool PlayOnCall = false;
  /// The car's contact starts it.
  bool isButton = false;
  bool CarStopper = false;
  /// Contact with the car fails the level; each hit disarms it for 0.25 s.
  bool TouchFailer = false;
  bool isReverseForce = false;
  bool isPendulum = false;
  std::vector<::_Tweens> _Tweens;
  std::vector<engine::Ref<Hurdles>> _ConnectedHurdles;
  engine::Ref<engine::Renderer> _MeshRenderer;
  engine::MaterialPtr GreenMaterial;

  /// Starts every tween of the list. A hurdle whose tweens still play ignores a second start, so a car touching
  /// a button with several parts at once starts it once.
  void Starter();
  /// Starter on every hurdle of `_ConnectedHurdles` (wired to events in content).
  void ConnectedStarters();
  /// Each builds the entry's looping sequence on this hurdle's transform, advancing on the fixed step.
  void Tween_localMove(const ::_Tweens& t);
  void Tween_localRotate(const ::_Tweens& t);
  void Tween_localScale(const ::_Tweens& t);

  /// True while a sequence started by Starter is alive.
  bool IsPlaying() const;

  void Start() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  engine::Routine TweenRoutine(size_t index);
  engine::Routine Rearm();
  void Loop(engine::Tween tween, const ::_Tweens& t);
  std::vector<engine::Sequence> m_sequences;
  int m_pendingStarts = 0;
};

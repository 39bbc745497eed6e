#pragma once
/// A path set up in content that moves its object from where it is through waypoints (fuse sparks, movers);
/// code plays it, and onComplete raises the content-bound calls at the end.
///
///   { "type": "DOTweenPath", "wps": [[1,0,0], [2,1,0]], "duration": 2, "pathType": "CatmullRom",
///     "autoPlay": false, "onComplete": [ {"target": {"ref": "Charge"}, "method": "LevelFailer"} ] }
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/ContentEvent.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class DOTweenPath : public Behaviour {
 public:
  /// Waypoints in world space (the parent's space with isLocal; offsets from the start with relative).
  std::vector<Vec3> wps;
  float duration = 1.0f;
  float delay = 0.0f;
  Ease easeType = Ease::Linear;
  PathType pathType = PathType::Linear;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  std::string id;
  bool isLocal = false;
  bool relative = false;
  bool orientToPath = false;
  bool isIndependentUpdate = false;
  /// Fixed: advances after each fixed step, by the step's length, so what it moves moves the same at every
  /// frame rate.
  UpdateType updateType = UpdateType::Normal;
  bool autoPlay = true;
  bool autoKill = true;
  ContentEvent onStart;
  ContentEvent onStepComplete;
  ContentEvent onComplete;

  /// Plays the path (made afresh from the current position if the last run was killed).
  void DOPlay();
  void DOPause();
  void DORestart();
  void DORewind();
  void DOComplete();
  void DOKill();
  Tween GetTween() const { return m_tween; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Create(bool andPlay);
  Tween m_tween;
};

}  // namespace engine

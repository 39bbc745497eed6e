#pragma once
/// The ear of the scene (on the main camera). Sounds are not placed in space, so the listener carries what is
/// global to hearing: the master volume and a pause of all audio. Both are process-wide, as the device is.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  /// Master volume 0..1.
  static float volume();
  static void SetVolume(float v);
  /// Pausing holds every source in place (their time stops too); unpausing resumes them.
  static bool pause();
  static void SetPause(bool paused);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  /// A new engine starts at full volume, unpaused, with no listener counted.
  static void ResetGlobals();
};

}  // namespace engine

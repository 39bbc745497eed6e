#pragma once
// The game's sounds: audio sources in one ordered list, played and stopped by SoundType index. The first
// SoundsManager of the process keeps its object across scene loads, so the music carries on through level
// reloads; the copy each reload brings removes itself.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class AudioSource;
}

/// Index of each sound in SoundsManager::Sounds.
enum class SoundType : int32_t {
  CarCrossingTable = 0, FallDown = 1, LevelComplete = 2, LevelFail = 3, MotorRunning = 4, TableSliding = 5,
  ButtonClick = 6, TyreDrop = 7, CheckPoint = 8, ChestOpen = 9, Hit = 10, MotorStarted = 11, MotorHold = 12,
  Explosion = 13, BGMusic = 14,
};

class SoundsManager : public engine::Singleton<SoundsManager> {
 public:
  /// Audio sources in SoundType order.
  std::vector<engine::Ref<engine::AudioSource>> Sounds;
  SoundType Type = SoundType::CarCrossingTable;
  engine::Ref<engine::AudioSource> checkpointSound;
  engine::Ref<engine::AudioSource> chestopenSound;

  /// The source of sound `t`, or nullptr when the list has no such (or an empty) entry.
  engine::AudioSource* Sound(SoundType t) const;
  /// Stops every source of Sounds except E.
  void StopAllExcept(engine::AudioSource* E);

  void Start() override;
};

/// Plays its own sound once: on PlayAudio or when the car hub's object starts touching it.
class PlayAudioOnCall : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::AudioSource> _AudioSource;

  void Awake() override;
  void PlayAudio();
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  bool AudioPlayed = false;
};

/// A surface below the course (ground, water): the first one the falling car reaches sounds, once per attempt.
class EnvironmentCollisionSound : public engine::MonoBehaviour {
 public:
  /// Layer of car objects that never sound a surface.
  static constexpr int kSilentLayer = 11;

  bool PlayedOneTime = false;
  engine::Ref<engine::AudioSource> _AudioSource;
  bool CameraShakeOnFall = false;

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void Touched(engine::Collider* other);
};

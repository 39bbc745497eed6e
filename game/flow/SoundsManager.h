#pragma once
// The game's sounds: audio sources in one ordered list, played and stopped by SoundType index.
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

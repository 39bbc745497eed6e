/*
 * Plays a clip through the AudioSource on the same object when its key goes down, pairing keys and
 * clips by index; without a source it does nothing.
 */
#include "app/demo/SoundBoard.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"

namespace {
// The order is the pairing: clips[9] is on 0 and clips[10] on Q.
const engine::KeyCode kKeys[] = {
    engine::KeyCode::Alpha1, engine::KeyCode::Alpha2, engine::KeyCode::Alpha3, engine::KeyCode::Alpha4,
    engine::KeyCode::Alpha5, engine::KeyCode::Alpha6, engine::KeyCode::Alpha7, engine::KeyCode::Alpha8,
    engine::KeyCode::Alpha9, engine::KeyCode::Alpha0, engine::KeyCode::Q,      engine::KeyCode::W,
    engine::KeyCode::E,      engine::KeyCode::R,      engine::KeyCode::T,      engine::KeyCode::Y,
    engine::KeyCode::U,      engine::KeyCode::I,
};
}  // namespace

void SoundBoard::Update() {
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) return;
  // Bounded by both lists, so clips beyond the last key cannot be played.
  for (size_t i = 0; i < clips.size() && i < std::size(kKeys); ++i) {
    if (!engine::Input::GetKeyDown(kKeys[i])) continue;
    // A clip that fails to load is passed over, and the remaining keys are still tested.
    if (auto clip = engine::AudioClip::Load(clips[i])) {
      source->PlayOneShot(clip);
      spdlog::info("sound board: {}", clips[i]);
    }
  }
}

GAPCAR_REFLECT(SoundBoard, engine::Behaviour) { t.Field("clips", &SoundBoard::clips); }

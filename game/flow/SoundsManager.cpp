#include "game/flow/SoundsManager.h"

#include "engine/audio/AudioSource.h"

engine::AudioSource* SoundsManager::Sound(SoundType t) const {
  size_t i = size_t(t);
  return i < Sounds.size() ? Sounds[i].Get() : nullptr;
}

void SoundsManager::StopAllExcept(engine::AudioSource* E) {
  for (const auto& s : Sounds)
    if (s && s.Get() != E) s->Stop();
}

void SoundsManager::Start() { engine::DontDestroyOnLoad(gameObject()); }

GAPCAR_REFLECT(SoundsManager, engine::Behaviour) {
  t.Field("Sounds", &SoundsManager::Sounds);
  t.Field("Type", &SoundsManager::Type);
  t.Field("checkpointSound", &SoundsManager::checkpointSound);
  t.Field("chestopenSound", &SoundsManager::chestopenSound);
}

/*
 * Holds the shared list of audio sources and two components that play a sound of their own on
 * contact. Those two do not go through SoundsManager: each uses its own AudioSource and finds the
 * car through CarManager. Flags on the component, and for falls also on the car, limit how often
 * they sound.
 */
#include "game/flow/SoundsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/CarManager.h"

engine::AudioSource* SoundsManager::Sound(SoundType t) const {
  // A negative value turns into a huge size_t, so this one comparison rejects both ends of the
  // range.
  size_t i = size_t(t);
  return i < Sounds.size() ? Sounds[i].Get() : nullptr;
}

// Passing nullptr stops every source in the list.
void SoundsManager::StopAllExcept(engine::AudioSource* E) {
  for (const auto& s : Sounds)
    if (s && s.Get() != E) s->Stop();
}

void SoundsManager::Start() {
  SoundsManager* first = Instance();
  // A copy that finds another instance already registered destroys its whole object and returns
  // before it could be made persistent.
  if (first && first != this) {
    engine::Destroy(gameObject());
    return;
  }
  engine::DontDestroyOnLoad(gameObject());
}

GAPCAR_REFLECT(SoundsManager, engine::Behaviour) {
  t.Field("Sounds", &SoundsManager::Sounds);
  t.Field("Type", &SoundsManager::Type);
  t.Field("checkpointSound", &SoundsManager::checkpointSound);
  t.Field("chestopenSound", &SoundsManager::chestopenSound);
}

// ---- PlayAudioOnCall

void PlayAudioOnCall::Awake() {
  // A source assigned beforehand wins over the one on this object.
  if (!_AudioSource) _AudioSource = GetComponent<engine::AudioSource>();
}

void PlayAudioOnCall::PlayAudio() {
  if (AudioPlayed) return;
  AudioPlayed = true;
  if (engine::AudioSource* a = _AudioSource.Get()) a->Play();
}

void PlayAudioOnCall::OnCollisionEnter(const engine::Collision& c) {
  CarManager* hub = CarManager::Instance();
  if (hub && c.gameObject == hub->gameObject()) PlayAudio();
}

GAPCAR_REFLECT(PlayAudioOnCall, engine::Behaviour) {
  t.Field("_AudioSource", &PlayAudioOnCall::_AudioSource);
  t.Method("PlayAudio", &PlayAudioOnCall::PlayAudio);
}

// ---- EnvironmentCollisionSound

void EnvironmentCollisionSound::Awake() { _AudioSource = GetComponent<engine::AudioSource>(); }

void EnvironmentCollisionSound::OnCollisionEnter(const engine::Collision& c) { Touched(c.collider); }

void EnvironmentCollisionSound::OnTriggerEnter(engine::Collider* other) { Touched(other); }

void EnvironmentCollisionSound::Touched(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  // The layer is read from the touching collider's own object, not from the car above it, so
  // single parts can be kept silent.
  if (go->layer() == kSilentLayer) return;
  CarManager* car = go->GetComponentInParent<CarManager>();
  if (!car || car->FallSoundPlayed) return;
  // The car is marked before this surface checks its own flag. Any surface it reaches later
  // therefore stays silent, even when this one had already sounded and plays nothing now.
  car->FallSoundPlayed = true;
  if (PlayedOneTime) return;
  PlayedOneTime = true;
  if (engine::AudioSource* a = _AudioSource.Get()) a->Play();
}

GAPCAR_REFLECT(EnvironmentCollisionSound, engine::Behaviour) {
  t.Field("PlayedOneTime", &EnvironmentCollisionSound::PlayedOneTime);
  t.Field("_AudioSource", &EnvironmentCollisionSound::_AudioSource);
  t.Field("CameraShakeOnFall", &EnvironmentCollisionSound::CameraShakeOnFall);
}

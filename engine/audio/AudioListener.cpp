/*
 * Keeps the master volume, the pause flag and a count of enabled listeners in process-wide
 * variables. SetPause also tells the active AudioSystem at once, while SetVolume only stores the
 * clamped value. The count serves just to warn about extra listeners.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {
// Process-wide, like the one device they govern.
float g_volume = 1;
bool g_pause = false;
int g_enabledListeners = 0;
}  // namespace

float AudioListener::volume() { return g_volume; }
void AudioListener::SetVolume(float v) { g_volume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return g_pause; }

void AudioListener::SetPause(bool paused) {
  g_pause = paused;
  if (auto* sys = AudioSystem::Active()) sys->OnListenerPause(paused);
}

void AudioListener::ResetGlobals() {
  g_volume = 1;
  g_pause = false;
  g_enabledListeners = 0;
}

void AudioListener::OnEnable() {
  if (++g_enabledListeners > 1)
    spdlog::warn("AudioListener on \"{}\": {} audio listeners are enabled; there should be one", name(), g_enabledListeners);
}

// ResetGlobals may zero the count while a listener is still enabled; the floor keeps its later
// OnDisable from making it negative.
void AudioListener::OnDisable() { g_enabledListeners = std::max(0, g_enabledListeners - 1); }

GAPCAR_REFLECT(engine::AudioListener, engine::Behaviour) { t.DisallowMultiple(); }

}  // namespace engine

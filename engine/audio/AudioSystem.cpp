#include "engine/audio/AudioSystem.h"

#include <atomic>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr size_t kLogLimit = 4096;

// The engine that runs is the one whose system sources reach; there is one at a time.
AudioSystem* g_active = nullptr;
std::atomic<bool> g_silenceLogged{false};

std::vector<PlayedSound>& Played() {
  static std::vector<PlayedSound> log;
  return log;
}

}  // namespace

/// SDL's audio subsystem and a device opened with it, its callback driving our mixer.
struct AudioSystem::Device {
  bool sdlAudio = false;
  SDL_AudioDeviceID id = 0;
  std::unique_ptr<AudioMixer> mixer;

  ~Device() {
    if (id != 0) SDL_CloseAudioDevice(id);  // returns once no callback is running
    if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static void SDLCALL Fill(void* user, Uint8* stream, int len) {
    auto* m = static_cast<AudioMixer*>(user);
    int frames = len / int(sizeof(float) * size_t(m->channels()));
    m->Render(reinterpret_cast<float*>(stream), frames);
  }

  static std::unique_ptr<Device> Open(std::string& error) {
    auto d = std::make_unique<Device>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("SDL audio: ") + SDL_GetError();
      return nullptr;
    }
    d->sdlAudio = true;
    // The mixer exists before the device, so the first callback already has it; its rate and channels are the
    // device's, which SDL keeps as asked (no changes allowed: SDL converts to whatever the hardware takes).
    d->mixer = std::make_unique<AudioMixer>(kRate, kChannels);
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &Device::Fill;
    want.userdata = d->mixer.get();
    SDL_AudioSpec have{};
    d->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d->id == 0) {
      error = std::string("SDL audio: ") + SDL_GetError();
      return nullptr;
    }
    if (have.format != AUDIO_F32SYS || have.freq != kRate || have.channels != kChannels) {
      error = "SDL audio: the device did not open in the requested float format";
      return nullptr;
    }
    SDL_PauseAudioDevice(d->id, 0);
    return d;
  }
};

AudioSystem::AudioSystem(Engine& engine) : m_engine(engine) {
  g_active = this;
  Played().clear();
  AudioListener::ResetGlobals();
  m_device = Device::Open(m_deviceError);
  if (m_device) {
    spdlog::debug("Audio: device open, {} Hz, {} channels", m_device->mixer->sampleRate(), m_device->mixer->channels());
  } else if (!g_silenceLogged.exchange(true)) {
    spdlog::warn("Audio: no sound device ({}); the game runs silent", m_deviceError);
  }
}

AudioSystem::~AudioSystem() {
  if (g_active == this) g_active = nullptr;
  m_device.reset();
}

AudioSystem* AudioSystem::Active() { return g_active; }

AudioMixer* AudioSystem::mixer() const { return m_device ? m_device->mixer.get() : nullptr; }

double AudioSystem::clock() const {
  double now = m_engine.unscaledTime();
  return now - m_pausedTotal - (m_paused ? now - m_pauseBegan : 0.0);
}

void AudioSystem::OnListenerPause(bool paused) {
  if (paused == m_paused) return;
  double now = m_engine.unscaledTime();
  if (paused) m_pauseBegan = now;
  else m_pausedTotal += now - m_pauseBegan;
  m_paused = paused;
  if (auto* m = mixer()) m->SetMaster(AudioListener::volume(), paused);
}

const std::vector<PlayedSound>& AudioSystem::PlayedLog() { return Played(); }

void AudioSystem::ClearPlayedLog() { Played().clear(); }

void AudioSystem::Record(const std::string& clip, const std::string& object, bool oneShot) {
  auto& log = Played();
  if (log.size() >= kLogLimit) log.erase(log.begin(), log.begin() + std::ptrdiff_t(kLogLimit / 2));
  log.push_back({clip, Time::timeAsDouble(), object, oneShot});
  spdlog::debug("Audio: play {} on {}", clip, object);
}

void AudioSystem::Track(AudioSource* s) { m_sources.emplace_back(s); }

void AudioSystem::Run(FramePhase phase) {
  if (phase != FramePhase::Input) return;
  if (auto* m = mixer()) m->SetMaster(AudioListener::volume(), m_paused);
  // Index loop: a source may start others from nothing here, but Advance only appends through Track.
  for (size_t i = 0; i < m_sources.size(); ++i) {
    AudioSource* s = m_sources[i].Get();
    if (!s) continue;
    s->Advance(*this);
    if (s->Idle()) {
      s->m_registered = false;
      m_sources[i].Reset();
    }
  }
  std::erase_if(m_sources, [](const Ref<AudioSource>& r) { return !r.Get(); });
}

GAPCAR_REGISTER_SYSTEM(AudioSystem);

}  // namespace engine

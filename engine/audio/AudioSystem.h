#pragma once
/// Opens the sound device (SDL's audio) for the engine and drives the sources each frame. Without a device
/// (none present, or SDL refuses it) the game runs silent and says so once in the log; sources behave the
/// same either way. SDL_AUDIODRIVER=dummy gives a device that plays into nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;
class AudioMixer;
class AudioSource;

/// One sound that started playing.
struct PlayedSound {
  std::string clip;
  /// Game time (scaled) when it started.
  double time = 0;
  /// Name of the source's object.
  std::string object;
  bool oneShot = false;
};

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  /// The running engine's audio system, or nullptr.
  static AudioSystem* Active();

  bool deviceOpen() const { return m_device != nullptr; }
  /// Why the device did not open ("" when it did).
  const std::string& deviceError() const { return m_deviceError; }
  /// The mixer behind the device, or nullptr when silent.
  AudioMixer* mixer() const;
  /// Seconds of real time that audio has run, less listener pauses: the clock sources play on.
  double clock() const;

  /// Sounds started since this engine began, oldest first (the last few thousand), for tests and scripts.
  static const std::vector<PlayedSound>& PlayedLog();
  static void ClearPlayedLog();

  int Order() const override { return 10; }
  void Run(FramePhase phase) override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  struct Device;
  void Track(AudioSource* s);
  void Record(const std::string& clip, const std::string& object, bool oneShot);
  void OnListenerPause(bool paused);

  Engine& m_engine;
  std::unique_ptr<Device> m_device;
  std::string m_deviceError;
  std::vector<Ref<AudioSource>> m_sources;
  double m_pausedTotal = 0, m_pauseBegan = 0;
  bool m_paused = false;
};

}  // namespace engine

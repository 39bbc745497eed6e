#pragma once
/// Our software mixer: voices (a clip, a position, gain, pitch, loop) summed into interleaved float frames.
/// The audio device's thread calls Render; the game thread starts, changes and stops voices. Every gain
/// change, pause and stop is ramped over a few milliseconds, so nothing clicks.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixer {
 public:
  using VoiceId = uint64_t;  ///< 0 is no voice
  struct VoiceParams {
    float gain = 1;
    /// Playback rate; negative plays backwards (from the end when started at 0).
    float pitch = 1;
    bool loop = false;
    bool paused = false;
  };

  AudioMixer(int sampleRate, int channels);

  int sampleRate() const { return m_rate; }
  int channels() const { return m_channels; }

  /// Starts `clip` at `startSeconds` into it. A start inside the clip fades in; a start at its edge does not.
  VoiceId Start(std::shared_ptr<const AudioClip> clip, double startSeconds, const VoiceParams& params);
  void Set(VoiceId voice, const VoiceParams& params);
  void Seek(VoiceId voice, double seconds);
  /// Fades the voice out and drops it.
  void Stop(VoiceId voice);
  void StopAll();
  /// Still sounding (or fading out).
  bool IsActive(VoiceId voice) const;
  int ActiveVoices() const;
  /// Master gain and pause, ramped like voice gains; paused voices keep their place.
  void SetMaster(float gain, bool paused);

  /// Writes `frames` frames (interleaved channels) over `out`.
  void Render(float* out, int frames);

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    double pos = 0;  // frames into the clip
    VoiceParams params;
    float gain = 0;  // current, ramping towards the target
    bool stopping = false;
  };
  /// One frame of the clip at `pos` with linear interpolation.
  static void Sample(const Voice& v, double pos, float& left, float& right);

  int m_rate;
  int m_channels;
  float m_ramp;  // largest gain change per output frame
  mutable std::mutex m_mutex;
  std::vector<Voice> m_voices;
  VoiceId m_next = 1;
  float m_masterTarget = 1, m_master = 1;
  bool m_paused = false;
  std::vector<float> m_scratch;
};

}  // namespace engine

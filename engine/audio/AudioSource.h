#pragma once
/// A sound emitter on a game object. Playback runs in real (unscaled) time, as audio does; PlayDelayed waits
/// game (scaled) time. The source keeps its own account of what plays (isPlaying, time) from the clip's data,
/// so it reads the same whether a sound device is open or the game runs silent.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
 public:
  AudioClipPtr clip;
  float volume = 1;  ///< 0..1
  float pitch = 1;   ///< playback rate, −3..3; changes take effect from the next frame
  bool loop = false;
  /// Plays when the source becomes active and enabled.
  bool playOnAwake = true;
  /// Plays on silently (time advances).
  bool mute = false;

  /// Plays the clip from the start (restarting it when it plays). Ignored, with a warning, on a source that
  /// is disabled or whose object is inactive, or that has no clip.
  void Play();
  /// Plays after `delay` seconds of game time; until then isPlaying is false and isDelayed true.
  void PlayDelayed(float delay);
  /// Plays `clip` once over whatever plays, at volume × volumeScale; isPlaying and time do not see it.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  /// Stops the clip, a pending delayed play and the one-shots.
  void Stop();
  void Pause();
  void UnPause();

  /// The clip is sounding: true from Play until Stop, or until the clip's end for a source that does not loop.
  bool isPlaying() const;
  bool isDelayed() const { return m_state == State::Delayed; }
  bool isPaused() const { return m_state == State::Paused; }
  /// Seconds into the clip (0 when stopped).
  float time() const;
  /// Moves the playing or paused clip to `seconds`.
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  enum class State : uint8_t { Stopped, Delayed, Playing, Paused };
  struct OneShot {
    uint64_t voice;
    double end;  // audio clock
    float scale;
  };

  bool CanPlay(const char* what) const;
  void StartNow();
  float EffectivePitch() const;
  float EffectiveGain() const;
  double Position(double now) const;
  /// Per frame: delayed starts, the clock rebase (so pitch changes apply from here), ends, mixer settings.
  void Advance(AudioSystem& sys);
  bool Idle() const { return m_state == State::Stopped && m_oneShots.empty(); }
  void Register();

  State m_state = State::Stopped;
  AudioClipPtr m_playing;  // the clip that plays (the field may change meanwhile)
  double m_pos = 0;        // seconds into m_playing at m_stamp
  double m_stamp = 0;      // audio clock
  float m_pitchAtStamp = 1;
  double m_due = 0;        // game time of a delayed start
  uint64_t m_voice = 0;
  std::vector<OneShot> m_oneShots;
  bool m_registered = false;
  bool m_warnedNoClip = false;
};

}  // namespace engine

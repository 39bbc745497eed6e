/*
 * Plays one main clip plus overlapping one-shots, and keeps its own account of time beside the
 * mixer's voices, so position and state work without a mixer too. The main position follows from
 * m_pos, m_stamp and m_pitchAtStamp, which must be renewed together whenever the pitch or place
 * changes. Starting a sound registers the source with the active AudioSystem; Advance then starts
 * delayed clips, retires finished ones and passes changed settings on to the voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

double Now() {
  auto* sys = AudioSystem::Active();
  return sys ? sys->clock() : Time::unscaledTimeAsDouble();
}

AudioMixer* Mixer() {
  auto* sys = AudioSystem::Active();
  return sys ? sys->mixer() : nullptr;
}

}  // namespace

// A non-finite pitch falls back to 1, since it would otherwise spoil every position computed from
// it.
float AudioSource::EffectivePitch() const { return std::isfinite(pitch) ? std::clamp(pitch, -3.0f, 3.0f) : 1.0f; }

float AudioSource::EffectiveGain() const {
  return mute || !std::isfinite(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool AudioSource::CanPlay(const char* what) const {
  if (!IsActiveAndEnabled()) {
    spdlog::warn("AudioSource.{} on \"{}\": the source is disabled or its object is inactive", what, name());
    return false;
  }
  if (!clip) {
    if (!m_warnedNoClip) spdlog::warn("AudioSource.{} on \"{}\": no clip", what, name());
    // The missing clip is reported once per source; the cast is needed because this check is
    // const.
    const_cast<AudioSource*>(this)->m_warnedNoClip = true;
    return false;
  }
  return true;
}

// Without an active system the flag stays false, so the next start tries again.
void AudioSource::Register() {
  if (m_registered) return;
  if (auto* sys = AudioSystem::Active()) {
    sys->Track(this);
    m_registered = true;
  }
}

// Needs m_playing to be set. The old voice fades out in the mixer while the new one begins.
// Without a mixer m_voice stays 0 and the clip runs on the clock alone.
void AudioSource::StartNow() {
  auto* sys = AudioSystem::Active();
  if (m_voice)
    if (auto* m = Mixer()) m->Stop(m_voice);
  m_voice = 0;
  m_state = State::Playing;
  m_pitchAtStamp = EffectivePitch();
  // Backwards play counts down from the clip's end; the mixer makes the same choice when given 0
  // and a negative pitch.
  m_pos = m_pitchAtStamp < 0 ? m_playing->lengthAsDouble() : 0.0;
  m_stamp = Now();
  if (auto* m = Mixer()) m_voice = m->Start(m_playing, 0.0, {EffectiveGain(), m_pitchAtStamp, loop, false});
  if (sys) sys->Record(m_playing->name(), name(), false);
  Register();
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  // Held apart from `clip`, so assigning another clip does not disturb the one that is playing.
  m_playing = clip;
  StartNow();
}

void AudioSource::PlayDelayed(float delay) {
  // Written as a negation so that NaN, like zero and negative delays, plays at once.
  if (!(delay > 0)) {
    Play();
    return;
  }
  if (!CanPlay("PlayDelayed")) return;
  if (m_voice)
    if (auto* m = Mixer()) m->Stop(m_voice);
  m_voice = 0;
  m_playing = clip;
  m_state = State::Delayed;
  // The delay runs on Time::timeAsDouble, not on the clock behind Now(), and is checked in
  // Advance.
  m_due = Time::timeAsDouble() + delay;
  Register();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    spdlog::warn("AudioSource.PlayOneShot on \"{}\": the source is disabled or its object is inactive", name());
    return;
  }
  if (!oneShot) {
    spdlog::warn("AudioSource.PlayOneShot on \"{}\": no clip given", name());
    return;
  }
  float p = EffectivePitch();
  float scale = std::max(0.0f, volumeScale);
  // A 2-second clip at pitch 0.5 or -0.5 lasts 4 seconds. At pitch 0 it never ends, so its entry
  // stays until Stop.
  double end = p == 0 ? std::numeric_limits<double>::infinity() : Now() + oneShot->lengthAsDouble() / std::abs(p);
  uint64_t voice = 0;
  if (auto* m = Mixer()) voice = m->Start(oneShot, 0.0, {EffectiveGain() * scale, p, false, false});
  // The scale is kept so that Advance can combine it with the source's current volume.
  m_oneShots.push_back({voice, end, scale});
  if (auto* sys = AudioSystem::Active()) sys->Record(oneShot->name(), name(), true);
  Register();
}

void AudioSource::Stop() {
  auto* m = Mixer();
  if (m && m_voice) m->Stop(m_voice);
  for (auto& o : m_oneShots)
    if (m && o.voice) m->Stop(o.voice);
  // Entries are dropped even without a mixer. Setting Stopped below also cancels a pending delayed
  // start.
  m_oneShots.clear();
  m_voice = 0;
  m_state = State::Stopped;
  m_pos = 0;
}

void AudioSource::Pause() {
  if (m_state != State::Playing) return;
  // Must come before the state changes, because Position returns the stored m_pos once paused.
  // One-shots are not paused here.
  m_pos = Position(Now());
  m_state = State::Paused;
  if (auto* m = Mixer(); m && m_voice) m->Set(m_voice, {EffectiveGain(), m_pitchAtStamp, loop, true});
}

void AudioSource::UnPause() {
  if (m_state != State::Paused) return;
  m_state = State::Playing;
  // A fresh stamp leaves the paused time out: a clip paused at 2 s for 5 s resumes at 2 s.
  m_stamp = Now();
  m_pitchAtStamp = EffectivePitch();
  if (auto* m = Mixer(); m && m_voice) m->Set(m_voice, {EffectiveGain(), m_pitchAtStamp, loop, false});
}

double AudioSource::Position(double now) const {
  if (m_state == State::Stopped || m_state == State::Delayed || !m_playing) return 0;
  if (m_state == State::Paused) return m_pos;
  double len = m_playing->lengthAsDouble();
  // From 1 s at pitch 2, half a second later gives 2 s. In a 3-second loop 7 wraps to 1 and -1 to
  // 2.
  double p = m_pos + (now - m_stamp) * m_pitchAtStamp;
  if (len <= 0) return 0;
  if (loop) {
    p = std::fmod(p, len);
    return p < 0 ? p + len : p;
  }
  return std::clamp(p, 0.0, len);
}

// Works from the clock, so it turns false as soon as the clip's end is reached, even before
// Advance sets the state to Stopped.
bool AudioSource::isPlaying() const {
  if (m_state != State::Playing || !m_playing) return false;
  double len = m_playing->lengthAsDouble();
  if (loop) return len > 0;
  double p = Position(Now());
  return m_pitchAtStamp >= 0 ? p < len : p > 0;
}

float AudioSource::time() const { return float(Position(Now())); }

void AudioSource::SetTime(float seconds) {
  // Ignored while stopped or waiting on a delay, when there is no position to move.
  if ((m_state != State::Playing && m_state != State::Paused) || !m_playing) return;
  double t = std::clamp(double(std::isfinite(seconds) ? seconds : 0.0f), 0.0, m_playing->lengthAsDouble());
  m_pos = t;
  m_stamp = Now();
  if (auto* m = Mixer(); m && m_voice) m->Seek(m_voice, t);
}

void AudioSource::Advance(AudioSystem& sys) {
  const double now = sys.clock();
  AudioMixer* m = sys.mixer();
  // Comes first so that a clip that is due goes through the Playing branch in the same call.
  if (m_state == State::Delayed && Time::timeAsDouble() >= m_due) StartNow();
  if (m_state == State::Playing) {
    if (!isPlaying()) {
      // The device's voice ends by itself with the clip's last samples.
      m_state = State::Stopped;
      m_voice = 0;
      m_pos = 0;
    } else {
      // The elapsed time is settled at the old pitch before the new one is taken; the other order
      // would apply the new pitch to time already played.
      m_pos = Position(now);
      m_stamp = now;
      m_pitchAtStamp = EffectivePitch();
      if (m && m_voice) m->Set(m_voice, {EffectiveGain(), m_pitchAtStamp, loop, false});
    }
  }
  // Ended one-shots leave before the loop below, which updates only the remaining ones.
  std::erase_if(m_oneShots, [now](const OneShot& o) { return o.end <= now; });
  if (m)
    for (auto& o : m_oneShots)
      if (o.voice) m->Set(o.voice, {EffectiveGain() * o.scale, EffectivePitch(), false, false});
}

void AudioSource::OnEnable() {
  // Runs on every enable, not just the first. Testing `clip` here avoids the missing-clip warning
  // from CanPlay.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

GAPCAR_REFLECT(engine::AudioSource, engine::Behaviour) {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("mute", &AudioSource::mute);
  t.Method("Play", &AudioSource::Play);
  t.Method("PlayDelayed", &AudioSource::PlayDelayed);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("Pause", &AudioSource::Pause);
  t.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine

/*
 * Mixes clip voices into float frames, with one mutex guarding the voices and the master state.
 * Control calls only add voices or change their parameters, positions and flags; Render moves the
 * gains, advances the positions and removes finished voices. A stopped voice therefore stays
 * listed until a Render call has faded it to zero.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kRampSeconds = 0.005;

// Never steps past the target, so a gain lands on it exactly; the `== 0` tests in Render depend on
// that.
float Approach(float cur, float target, float step) {
  if (cur < target) return std::min(target, cur + step);
  return std::max(target, cur - step);
}
}  // namespace

// At 48000 Hz m_ramp is 1/240, so a full fade takes 240 frames.
AudioMixer::AudioMixer(int sampleRate, int channels)
    : m_rate(std::max(1, sampleRate)), m_channels(std::clamp(channels, 1, 8)),
      m_ramp(float(1.0 / (kRampSeconds * m_rate))) {}

AudioMixer::VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, double startSeconds, const VoiceParams& params) {
  // Refusing empty clips guarantees at least one frame to Seek and Sample.
  if (!clip || clip->samples() == 0) return 0;
  Voice v;
  v.clip = std::move(clip);
  v.params = params;
  double frames = double(v.clip->samples());
  double pos = std::clamp(startSeconds * v.clip->frequency(), 0.0, frames);
  // Backwards from 0 means from the last frame: 47999 in a clip of 48000.
  if (params.pitch < 0 && pos == 0) pos = frames - 1;
  v.pos = pos;
  bool atEdge = pos <= 0 || pos >= frames - 1;
  v.gain = atEdge && !params.paused ? std::max(0.0f, params.gain) : 0.0f;
  std::lock_guard lock(m_mutex);
  v.id = m_next++;
  m_voices.push_back(std::move(v));
  return m_voices.back().id;
}

void AudioMixer::Set(VoiceId id, const VoiceParams& params) {
  std::lock_guard lock(m_mutex);
  // A stopping voice keeps its parameters while it fades; an unknown id changes nothing.
  for (auto& v : m_voices)
    if (v.id == id && !v.stopping) v.params = params;
}

void AudioMixer::Seek(VoiceId id, double seconds) {
  std::lock_guard lock(m_mutex);
  for (auto& v : m_voices)
    if (v.id == id) {
      v.pos = std::clamp(seconds * v.clip->frequency(), 0.0, double(v.clip->samples() - 1));
      v.gain = 0;  // fade in from the new place
    }
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(m_mutex);
  for (auto& v : m_voices)
    if (v.id == id) v.stopping = true;
}

void AudioMixer::StopAll() {
  std::lock_guard lock(m_mutex);
  for (auto& v : m_voices) v.stopping = true;
}

bool AudioMixer::IsActive(VoiceId id) const {
  std::lock_guard lock(m_mutex);
  return std::any_of(m_voices.begin(), m_voices.end(), [id](const Voice& v) { return v.id == id; });
}

int AudioMixer::ActiveVoices() const {
  std::lock_guard lock(m_mutex);
  return int(m_voices.size());
}

void AudioMixer::SetMaster(float gain, bool paused) {
  std::lock_guard lock(m_mutex);
  m_masterTarget = std::max(0.0f, gain);
  m_paused = paused;
}

void AudioMixer::Sample(const Voice& v, double pos, float& left, float& right) {
  const auto& d = v.clip->data();
  const int64_t n = v.clip->samples();
  const int ch = v.clip->channels();
  int64_t i = int64_t(pos);
  float frac = float(pos - double(i));
  int64_t j = i + 1;
  // Past the last frame a loop blends into frame 0, while a single play holds the last sample.
  if (j >= n) j = v.params.loop ? 0 : n - 1;
  i = std::clamp<int64_t>(i, 0, n - 1);
  constexpr float k = 1.0f / 32768.0f;
  float l0 = d[size_t(i * ch)] * k, l1 = d[size_t(j * ch)] * k;
  left = l0 + (l1 - l0) * frac;
  if (ch == 2) {
    float r0 = d[size_t(i * ch + 1)] * k, r1 = d[size_t(j * ch + 1)] * k;
    right = r0 + (r1 - r0) * frac;
  } else {
    right = left;
  }
}

void AudioMixer::Render(float* out, int frames) {
  std::fill(out, out + size_t(frames) * size_t(m_channels), 0.0f);
  std::lock_guard lock(m_mutex);
  // The master ramp is worked out per frame first, so voices can stand still while it is silent and paused.
  m_scratch.resize(size_t(frames));
  for (int f = 0; f < frames; ++f) {
    m_master = Approach(m_master, m_paused ? 0.0f : m_masterTarget, m_ramp);
    m_scratch[size_t(f)] = m_master;
  }
  // A pause ramps down only, so a silent first frame means a silent block. A block that still
  // holds part of the fade must be rendered.
  const bool frozen = m_paused && m_master == 0 && m_scratch.front() == 0;
  if (frozen) return;

  for (auto& v : m_voices) {
    const double frames64 = double(v.clip->samples());
    // A 44100 Hz clip on a 48000 Hz device advances 0.91875 frames per output frame at pitch 1.
    const double step = double(v.clip->frequency()) / m_rate * v.params.pitch;
    const float target = (v.stopping || v.params.paused) ? 0.0f : std::max(0.0f, v.params.gain);
    for (int f = 0; f < frames; ++f) {
      v.gain = Approach(v.gain, target, m_ramp);
      // Leaving before `pos` advances is what holds a paused voice in place.
      if (v.gain == 0 && (v.stopping || v.params.paused)) break;  // silent: stays in place (or goes)
      const float m = m_scratch[size_t(f)];
      if (m_paused && m == 0) break;
      float l, r;
      Sample(v, v.pos, l, r);
      float g = v.gain * m;
      float* o = out + size_t(f) * size_t(m_channels);
      if (m_channels == 1) {
        o[0] += 0.5f * (l + r) * g;
      } else {
        o[0] += l * g;
        o[1] += r * g;
      }
      v.pos += step;
      if (v.params.loop) {
        // In a loop of 100 frames, 103.5 wraps to 3.5 and -2 to 98.
        if (v.pos >= frames64) v.pos = std::fmod(v.pos, frames64);
        else if (v.pos < 0) v.pos = frames64 + std::fmod(v.pos, frames64);
      } else if (v.pos >= frames64 - 1 || v.pos < 0) {
        // The clip has run out, so the gain drops to zero without a ramp and erase_if below
        // removes the voice in this same call.
        v.stopping = true;
        v.gain = 0;
        break;
      }
    }
  }
  std::erase_if(m_voices, [](const Voice& v) { return v.stopping && v.gain == 0; });
  // Loud overlaps are limited softly rather than wrapped.
  for (size_t i = 0, n = size_t(frames) * size_t(m_channels); i < n; ++i) {
    // Up to 0.9 samples pass unchanged; above that they bend towards 1, so a sum of 1.0 comes out
    // near 0.976.
    float s = out[i];
    if (s > 0.9f || s < -0.9f) out[i] = std::copysign(0.9f + 0.1f * std::tanh((std::abs(s) - 0.9f) * 10.0f), s);
  }
}

}  // namespace engine

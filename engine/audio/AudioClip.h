#pragma once
/// Sound data: 16-bit samples decoded once from a WAV or Ogg Vorbis file under assets/sounds/. Content names
/// clips by file name without extension ("ButtonClick" is assets/sounds/ButtonClick.wav or .ogg).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);

  const std::string& name() const { return m_name; }
  /// Sample frames per second.
  int frequency() const { return m_frequency; }
  /// 1 (mono) or 2 (stereo, interleaved left then right).
  int channels() const { return m_channels; }
  /// Sample frames (one per channel group).
  int64_t samples() const { return int64_t(m_data.size()) / m_channels; }
  /// Seconds at pitch 1.
  float length() const { return float(double(samples()) / m_frequency); }
  double lengthAsDouble() const { return double(samples()) / m_frequency; }
  /// Interleaved samples.
  const std::vector<int16_t>& data() const { return m_data; }

  /// The clip `name` from the running engine's assets/sounds/ (.wav first, then .ogg), decoded once and
  /// shared. nullptr when there is no such file or it cannot be decoded; `error` then says why and where.
  static std::shared_ptr<AudioClip> Load(const std::string& name, std::string* error = nullptr);
  /// Decodes one file (not cached). nullptr and a message naming the file and the problem on failure.
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
  /// Decodes WAV or Ogg Vorbis bytes; `what` names them in errors.
  static std::shared_ptr<AudioClip> Decode(const std::string& name, const std::vector<uint8_t>& bytes,
                                           const std::string& what, std::string* error = nullptr);
  /// Names of the clips in the running engine's assets/sounds/, sorted.
  static std::vector<std::string> Names();

 private:
  std::string m_name;
  int m_frequency;
  int m_channels;
  std::vector<int16_t> m_data;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

/// Clips in content are their names; null for none.
template <>
struct FieldCodec<AudioClipPtr> {
  static std::string Name() { return "audio clip"; }
  static bool Read(AudioClipPtr& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const AudioClipPtr& v) { return v ? nlohmann::json(v->name()) : nlohmann::json(); }
};

}  // namespace engine

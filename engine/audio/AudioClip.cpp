/*
 * Turns WAV or Ogg Vorbis bytes into interleaved 16-bit samples and shares the results across the
 * process. AudioClip::Load maps a clip name to a path in the sounds directory, looks in the cache,
 * and on a miss goes through LoadFile to Decode, which picks a decoder. A failure travels back as
 * false or nullptr, with the message stored by Fail at the point where it was found. FieldCodec
 * reads content through Load, so fields that name the same clip hold the same object.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// The limit is a frame count, 28,800,000, which is ten minutes at 48 kHz.
constexpr int64_t kMaxFrames = int64_t(48000) * 60 * 10;  // ten minutes: more is a broken header, not a sound

// Returns false so that a decoder can report and leave in one statement; callers that return a
// pointer ignore the result. A null `error` drops the message.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// Assembles little-endian values byte by byte, so `p` needs no alignment and the host's byte order
// does not matter: 44 AC 00 00 gives 44100.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Scales by 32767, so -1.0 becomes -32767 and 0.5 becomes 16384. The clamp does not catch NaN;
// callers must replace non-finite values first.
int16_t ToS16(double v) {
  v = std::clamp(v, -1.0, 1.0);
  return int16_t(std::lround(v * 32767.0));
}

/// RIFF WAVE: PCM 8/16/24/32-bit, IEEE float 32/64-bit, plain or extensible, mono or stereo.
bool DecodeWav(const std::vector<uint8_t>& b, const std::string& what, int& freq, int& channels,
               std::vector<int16_t>& out, std::string* error) {
  // The size field at offset 4 is not consulted; the bounds checks below use the real buffer
  // length.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return Fail(error, what + ": not a RIFF/WAVE file");
  // -1 means that no fmt chunk has been seen, which is tested after the loop.
  int format = -1, bits = 0, blockAlign = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint8_t* ck = b.data() + pos;
    uint32_t size = U32(ck + 4);
    size_t body = pos + 8;
    size_t avail = b.size() - body;
    if (std::memcmp(ck, "fmt ", 4) == 0) {
      // The 16 bytes required here cover the reads below, which end at ck + 23, the 8-byte chunk
      // header included.
      if (size < 16 || size > avail) return Fail(error, what + ": byte " + std::to_string(pos) + ": fmt chunk is truncated");
      format = U16(ck + 8);
      channels = U16(ck + 10);
      freq = int(U32(ck + 12));
      blockAlign = U16(ck + 20);
      bits = U16(ck + 22);
      // An extensible header keeps the real format code in the first two bytes of its sub-format
      // field, 24 bytes into the chunk body.
      if (format == 0xFFFE) {
        if (size < 40) return Fail(error, what + ": byte " + std::to_string(pos) + ": extensible fmt chunk is truncated");
        format = U16(ck + 8 + 24);
      }
    } else if (std::memcmp(ck, "data", 4) == 0) {
      if (size > avail)
        return Fail(error, what + ": byte " + std::to_string(pos) + ": data chunk says " + std::to_string(size) +
                               " bytes but only " + std::to_string(avail) + " follow");
      data = ck + 8;
      dataSize = size;
    }
    // A 5-byte chunk takes 8 + 5 + 1 = 14 bytes. An unknown chunk with an oversized length moves
    // `pos` past the end, which ends the loop.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
    // Stops once both chunks are known, in whichever order they came; the format is therefore
    // checked only after the loop.
    if (data && format >= 0) break;
  }
  if (format < 0) return Fail(error, what + ": no fmt chunk");
  if (!data) return Fail(error, what + ": no data chunk");
  if (channels < 1 || channels > 2) return Fail(error, what + ": " + std::to_string(channels) + " channels (mono or stereo only)");
  if (freq < 4000 || freq > 192000) return Fail(error, what + ": sample rate " + std::to_string(freq) + " Hz is out of range");
  bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool flt = format == 3 && (bits == 32 || bits == 64);
  if (!pcm && !flt)
    return Fail(error, what + ": unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");
  int bytes = bits / 8;
  // The copy loop steps by `bytes` and assumes tightly packed samples, so 24-bit stereo must have
  // a block size of 6.
  if (blockAlign != bytes * channels)
    return Fail(error, what + ": block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                           " channels of " + std::to_string(bits) + " bits");
  size_t count = dataSize / size_t(bytes);
  // Drops an incomplete last frame: 7 stereo samples become 6.
  count -= count % size_t(channels);
  if (int64_t(count / size_t(channels)) > kMaxFrames) return Fail(error, what + ": longer than ten minutes");
  out.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * size_t(bytes);
    if (pcm) {
      switch (bits) {
        // 8-bit WAV is unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        case 8: out[i] = int16_t((int(p[0]) - 128) << 8); break;
        case 16: out[i] = int16_t(U16(p)); break;
        // Wider integers keep their top two bytes, without rounding: the 24-bit value 0x123456
        // becomes 0x1234. The 32-bit case skips two low bytes instead of one.
        case 24: out[i] = int16_t(U16(p + 1)); break;
        default: out[i] = int16_t(U16(p + 2)); break;
      }
    } else if (bits == 32) {
      float f;
      // Copied rather than cast, because a sample may lie at an unaligned address.
      std::memcpy(&f, p, 4);
      out[i] = ToS16(std::isfinite(f) ? f : 0.0);
    } else {
      double d;
      std::memcpy(&d, p, 8);
      out[i] = ToS16(std::isfinite(d) ? d : 0.0);
    }
  }
  return true;
}

bool DecodeOgg(const std::vector<uint8_t>& b, const std::string& what, int& freq, int& channels,
               std::vector<int16_t>& out, std::string* error) {
  short* pcm = nullptr;
  // stb_vorbis allocates `pcm` and leaves it to the caller, so each way out below frees it. It
  // takes channels before sample rate, the reverse of this function's parameters.
  int frames = stb_vorbis_decode_memory(b.data(), int(b.size()), &channels, &freq, &pcm);
  if (frames < 0 || !pcm) {
    std::free(pcm);
    return Fail(error, what + ": not a readable Ogg Vorbis stream");
  }
  if (channels < 1 || channels > 2) {
    std::free(pcm);
    return Fail(error, what + ": " + std::to_string(channels) + " channels (mono or stereo only)");
  }
  // `frames` counts samples per channel, hence the multiplication.
  out.assign(pcm, pcm + size_t(frames) * size_t(channels));
  std::free(pcm);
  return true;
}

// An empty path means that no engine is running; Load and Names test for it.
std::filesystem::path SoundsDir() {
  Engine* e = Engine::Current();
  return e ? e->assetsDir() / "sounds" : std::filesystem::path();
}

// Decoded clips by file, shared by every engine of the process (files do not change while it runs).
std::mutex g_cacheMutex;
// Callers must hold g_cacheMutex while they use the map. The local static is built on first use.
std::map<std::filesystem::path, AudioClipPtr>& Cache() {
  static std::map<std::filesystem::path, AudioClipPtr> c;
  return c;
}

}  // namespace

// Forces at least 1 Hz and one or two channels, so samples() and length() never divide by zero,
// then trims the data to whole frames: 5 stereo samples become 4.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : m_name(std::move(name)), m_frequency(std::max(1, frequency)), m_channels(std::clamp(channels, 1, 2)),
      m_data(std::move(samples)) {
  m_data.resize(m_data.size() - m_data.size() % size_t(m_channels));
}

AudioClipPtr AudioClip::Decode(const std::string& name, const std::vector<uint8_t>& bytes, const std::string& what,
                               std::string* error) {
  int freq = 0, channels = 0;
  std::vector<int16_t> samples;
  bool ok;
  // The content decides, not the file extension. Whatever does not begin with OggS, even an empty
  // buffer, goes to DecodeWav, whose message is then the one reported.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
    ok = DecodeOgg(bytes, what, freq, channels, samples, error);
  else
    ok = DecodeWav(bytes, what, freq, channels, samples, error);
  if (!ok) return nullptr;
  return std::make_shared<AudioClip>(name, freq, channels, std::move(samples));
}

AudioClipPtr AudioClip::LoadFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail(error, file.string() + ": cannot be opened");
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The clip is named by the file's stem, which is also what FieldCodec writes back into content.
  return Decode(file.stem().string(), bytes, file.string(), error);
}

AudioClipPtr AudioClip::Load(const std::string& name, std::string* error) {
  std::filesystem::path dir = SoundsDir();
  if (dir.empty()) {
    Fail(error, "audio clip \"" + name + "\": no engine is running to find assets/sounds/");
    return nullptr;
  }
  // A clip name is a bare file name, so the lookup stays directly inside the sounds directory.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
    Fail(error, "audio clip \"" + name + "\": not a clip name");
    return nullptr;
  }
  std::filesystem::path file;
  for (const char* ext : {".wav", ".ogg"}) {
    std::error_code ec;
    // With the error_code overload a file system error counts as "no such file" instead of
    // throwing.
    if (std::filesystem::is_regular_file(dir / (name + ext), ec)) {
      file = dir / (name + ext);
      break;
    }
  }
  if (file.empty()) {
    Fail(error, "unknown audio clip \"" + name + "\": no " + name + ".wav or " + name + ".ogg in " + dir.string());
    return nullptr;
  }
  {
    // The lock covers the lookup but not the decoding, so a long decode does not hold up other
    // threads.
    std::lock_guard lock(g_cacheMutex);
    if (auto it = Cache().find(file); it != Cache().end()) return it->second;
  }
  AudioClipPtr clip = LoadFile(file, error);
  if (!clip) return nullptr;
  std::lock_guard lock(g_cacheMutex);
  // Two threads may have decoded the same file meanwhile. emplace keeps the first entry and both
  // get that clip. Failures returned earlier, so they are not cached and the next Load tries
  // again.
  return Cache().emplace(file, clip).first->second;
}

std::vector<std::string> AudioClip::Names() {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::path dir = SoundsDir();
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return names;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
    auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".wav" || ext == ".ogg")) names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  // A clip present as both .wav and .ogg gives its stem twice. unique removes only neighbours, so
  // the sort has to come first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// null is a valid value and clears the field. A value of another type leaves `v` as it was, while
// a name that fails to load sets it to nullptr and reports Load's message.
bool FieldCodec<AudioClipPtr>::Read(AudioClipPtr& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) {
    ctx.Error("expected an audio clip name, got " + j.dump());
    return false;
  }
  std::string error;
  v = AudioClip::Load(j.get<std::string>(), &error);
  if (!v) ctx.Error(error);
  return v != nullptr;
}

}  // namespace engine

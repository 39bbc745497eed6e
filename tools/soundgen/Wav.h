#pragma once
#include <filesystem>
#include <string>

#include "Dsp.h"

namespace soundgen {

/// Writes 16-bit mono PCM at kRate, with triangular dither. False and `error` naming the file on failure.
bool WriteWav16(const std::filesystem::path& file, const Buffer& samples, std::string& error);

}  // namespace soundgen

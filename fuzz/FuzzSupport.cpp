#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzz {

namespace {
struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    // Memory-backed when there is such a folder: the store syncs its files, and a synced disk write costs more
    // than the rest of an input.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (const char* own = std::getenv("GAPCAR_FUZZ_TMP")) base = own;
    else if (::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    dir = base / ("gapcar-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};
}  // namespace

const std::filesystem::path& ScratchDir() {
  static Scratch scratch;
  return scratch.dir;
}

void ClearDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

void QuietLog() { engine::Log::Init({}, false); }

void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: broken promise: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz

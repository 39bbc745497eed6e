// gapcar-soundgen: synthesises every sound of the game as 16-bit 44.1 kHz mono WAV files.
//   gapcar-soundgen OUTDIR            all clips
//   gapcar-soundgen OUTDIR NAME...    only these
//   gapcar-soundgen --list
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "Sounds.h"
#include "Wav.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: gapcar-soundgen OUTDIR [CLIP...]\n       gapcar-soundgen --list\n");
  // Exit status 2 means a bad command line; failures to create or write files return 1.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace soundgen;
  if (argc < 2) return Usage();
  std::string first = argv[1];
  if (first == "--list") {
    for (const auto& c : AllClips()) std::printf("%-18s %s\n", c.name, c.what);
    return 0;
  }
  if (first.empty() || first[0] == '-') return Usage();

  // Every name is checked before the folder is created, so a mistyped clip leaves nothing behind.
  // Repeating a name has no effect, since the set keeps one copy.
  std::set<std::string> wanted;
  for (int i = 2; i < argc; ++i) {
    bool known = false;
    for (const auto& c : AllClips()) known = known || argv[i] == std::string(c.name);
    if (!known) {
      std::fprintf(stderr, "gapcar-soundgen: unknown clip \"%s\" (see --list)\n", argv[i]);
      return 2;
    }
    wanted.insert(argv[i]);
  }

  std::filesystem::path dir = first;
  std::error_code ec;
  // The error_code overload reports filesystem failures through ec, and a folder that already
  // exists is not an error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "gapcar-soundgen: %s: cannot create the folder: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto& c : AllClips()) {
    // An empty set means all clips. Output follows the order of AllClips, not that of the
    // arguments.
    if (!wanted.empty() && !wanted.count(c.name)) continue;
    Buffer b = c.render();
    std::string error;
    std::filesystem::path file = dir / (std::string(c.name) + ".wav");
    if (!WriteWav16(file, b, error)) {
      std::fprintf(stderr, "gapcar-soundgen: %s\n", error.c_str());
      // The first failure ends the run; clips written before it stay on disk.
      return 1;
    }
    std::printf("%-18s %6.2f s  %s\n", c.name, double(b.size()) / kRate, c.loop ? "loop" : "");
  }
  return 0;
}

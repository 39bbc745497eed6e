// gapcar-spritegen OUTDIR [NAME…]: draws every sprite (or the named ones) into OUTDIR as NAME.png, and writes
// OUTDIR/sprites.json with the borders of the sliced ones.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Sprites.h"

using namespace spritegen;

// Returns 2 for bad arguments, 1 when a file can't be written and 0 on success or for --help.
int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: gapcar-spritegen OUTDIR [NAME...]\n");
    return argc < 2 ? 2 : 0;
  }
  const std::filesystem::path outDir = argv[1];
  // The check above ensures argc is at least 2, so this range is valid and is empty when no names
  // are given.
  std::vector<std::string> only(argv + 2, argv + argc);
  std::vector<SpriteDef> all;
  AddIcons(all);
  AddParts(all);
  AddPanels(all);
  AddMap(all);
  AddSkins(all);
  // Checks the names before drawing, so a mistyped one stops the run with no file written.
  for (const std::string& n : only) {
    bool known = false;
    for (const SpriteDef& d : all) known = known || d.name == n;
    if (!known) {
      std::fprintf(stderr, "gapcar-spritegen: no sprite named \"%s\"\n", n.c_str());
      return 2;
    }
  }
  int written = 0;
  for (const SpriteDef& d : all) {
    // An empty list selects everything. Looping over the catalogue means a name given twice is
    // still drawn once.
    if (!only.empty() && std::find(only.begin(), only.end(), d.name) == only.end()) continue;
    Canvas c(d.width, d.height);
    d.draw(c);
    std::string err;
    // The first failure ends the run: earlier PNGs stay, and sprites.json is not rewritten.
    if (!c.WritePng(outDir / (d.name + ".png"), err)) {
      std::fprintf(stderr, "gapcar-spritegen: %s\n", err.c_str());
      return 1;
    }
    ++written;
  }
  // The settings file lists every sliced sprite, whichever were drawn this time.
  std::ofstream json(outDir / "sprites.json");
  if (!json) {
    std::fprintf(stderr, "gapcar-spritegen: %s: cannot write\n", (outDir / "sprites.json").string().c_str());
    return 1;
  }
  json << "{\n";
  bool first = true;
  for (const SpriteDef& d : all) {
    // Sprites whose borders are all 0 aren't sliced and get no entry.
    if (d.border[0] + d.border[1] + d.border[2] + d.border[3] <= 0) continue;
    // The comma goes before each entry except the first, so skipped sprites can't leave a trailing
    // one.
    json << (first ? "" : ",\n") << "  \"" << d.name << "\": {\"border\": [" << d.border[0] << ", " << d.border[1]
         << ", " << d.border[2] << ", " << d.border[3] << "]}";
    first = false;
  }
  json << "\n}\n";
  std::printf("gapcar-spritegen: wrote %d sprites to %s\n", written, outDir.string().c_str());
  return 0;
}

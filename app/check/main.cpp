// gapcar-check: the content checker. Exit 0 when clean, 1 on any problem, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/check/CheckOptions.h"
#include "app/check/ContentCheck.h"
#include "app/InstallPaths.h"

// Turns the command line into one run of CheckContent and its result into an exit status. Bad
// arguments and a missing assets folder end the run before any content is read. Problem lines go
// to stdout and the summary to stderr, so the list can be piped on its own.
int main(int argc, char** argv) {
  check::CheckArgs parsed = check::ParseCheckArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "gapcar-check: %s\n%s", parsed.error.c_str(), check::CheckUsage().c_str());
    return 2;
  }
  const check::CheckOptions& o = parsed.options;
  if (o.help) {
    std::cout << check::CheckUsage();
    return 0;
  }
  if (o.version) {
    std::cout << "gapcar-check " << check::CheckVersion() << '\n';
    return 0;
  }
  const std::filesystem::path assets = o.assets.empty() ? app::InstalledAssetsDir() : o.assets;
  std::error_code ec;
  // The error_code overload returns false instead of throwing, so an unreadable path gets the same
  // message as a missing one.
  if (!std::filesystem::is_directory(assets, ec)) {
    std::fprintf(stderr, "gapcar-check: --assets: \"%s\" is not a folder\n%s", assets.string().c_str(),
                 check::CheckUsage().c_str());
    return 2;
  }
  // Sprites and sounds are decoded through SDL; no window or sound card is needed.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The last argument 0 keeps a driver already set in the environment. SDL reads these variables
  // when it initialises, so they are set before CheckContent.
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  check::Problems problems;
  const size_t files = check::CheckContent(assets, problems);
  for (const std::string& line : problems.Sorted()) std::cout << line << '\n';
  std::cout.flush();
  // Quiet drops only the summary; the problem lines and the exit status stay.
  if (!o.quiet) {
    if (problems.empty())
      std::fprintf(stderr, "gapcar-check: %zu files in %s, no problems\n", files, assets.string().c_str());
    else
      std::fprintf(stderr, "gapcar-check: %zu problem%s in %zu file%s (%zu files checked)\n", problems.size(),
                   problems.size() == 1 ? "" : "s", problems.FileCount(), problems.FileCount() == 1 ? "" : "s", files);
  }
  return problems.empty() ? 0 : 1;
}

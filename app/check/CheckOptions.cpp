#include "app/check/CheckOptions.h"

namespace check {

CheckArgs ParseCheckArgs(const std::vector<std::string>& args) {
  CheckArgs r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      r.options.help = true;
    } else if (a == "--quiet" || a == "-q") {
      r.options.quiet = true;
    } else if (a == "--assets") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        r.error = "--assets needs a folder";
        return r;
      }
      r.options.assets = args[++i];
    } else if (a.rfind("--assets=", 0) == 0 && a.size() > 9) {
      r.options.assets = a.substr(9);
    } else {
      r.error = "unknown argument \"" + a + "\"";
      return r;
    }
  }
  return r;
}

std::string CheckUsage() {
  return "usage: gapcar-check [--assets DIR] [--quiet] [--help]\n"
         "  Checks every scene, prefab and level under DIR (default: the game's assets) and prints each problem\n"
         "  as file:/json/pointer: message, sorted by file.\n"
         "  --assets DIR  the assets folder to check\n"
         "  --quiet       print the problems only, without the summary line\n"
         "  --help        this text\n"
         "Exit status: 0 no problems, 1 problems found, 2 bad arguments.\n";
}

}  // namespace check

// The fuzz targets as plain programs, for builds without libFuzzer (the suite's gcc build): every corpus file
// once, then a fixed number of seeded mutations of each, so a run is the same everywhere and takes seconds.
//
//   fuzz_prefab [--mutations N] [--seed S] [--max-len BYTES] [--quiet] FILE|DIR...
//
// Exits 0 when every input ran (a finding aborts the process, as under libFuzzer); 2 on bad arguments.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

/// splitmix64: small, seedable, the same on every platform.
struct Rng {
  uint64_t s;
  uint64_t Next() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  size_t Below(size_t n) { return n ? size_t(Next() % n) : 0; }
};

// Bytes and words that matter to the formats fuzzed: JSON, script verbs, numbers at the edges.
const std::string_view kTokens[] = {
    "{", "}", "[", "]", ",", ":", "\"", "\\", "\n", " ", "null", "true", "-1", "0", "1e308", "-1e308", "2147483648",
    "-2147483649", "99999999999999999999", "nan", "inf", "\"prefab\"", "\"ref\"", "\"components\"", "\"children\"",
    "\"overrides\"", "\"add\"", "\"type\"", "\"scene\"", "\"objects\"", "\"country\"", "wait", "frames", "tap",
    "hold", "drag", "expect", "within", "level", "scene", "follow", "key", "set", "\xff", std::string_view("\0", 1)};

std::string Mutate(std::string in, Rng& rng, const std::vector<std::string>& corpus, size_t maxLen) {
  const int rounds = 1 + int(rng.Below(4));
  for (int r = 0; r < rounds; ++r) {
    const size_t n = in.size();
    switch (rng.Below(8)) {
      case 0:  // flip a bit
        if (n) in[rng.Below(n)] ^= char(1u << rng.Below(8));
        break;
      case 1:  // a random byte
        if (n) in[rng.Below(n)] = char(rng.Below(256));
        break;
      case 2: {  // delete a range
        if (!n) break;
        const size_t at = rng.Below(n);
        in.erase(at, 1 + rng.Below(std::min<size_t>(64, n - at)));
        break;
      }
      case 3: {  // insert a token
        const std::string_view tok = kTokens[rng.Below(std::size(kTokens))];
        in.insert(rng.Below(n + 1), tok);
        break;
      }
      case 4: {  // duplicate a range elsewhere
        if (!n) break;
        const size_t at = rng.Below(n);
        const std::string chunk = in.substr(at, 1 + rng.Below(std::min<size_t>(256, n - at)));
        in.insert(rng.Below(n + 1), chunk);
        break;
      }
      case 5:  // truncate
        in.resize(rng.Below(n + 1));
        break;
      case 6: {  // splice in a piece of another corpus file
        const std::string& other = corpus[rng.Below(corpus.size())];
        if (other.empty()) break;
        const size_t from = rng.Below(other.size());
        const std::string chunk = other.substr(from, 1 + rng.Below(std::min<size_t>(512, other.size() - from)));
        const size_t at = rng.Below(n + 1);
        in.replace(at, rng.Below(std::min<size_t>(512, n - at) + 1), chunk);
        break;
      }
      default: {  // a number replaced by an edge value
        size_t at = rng.Below(n + 1);
        while (at < n && !(in[at] >= '0' && in[at] <= '9')) ++at;
        if (at >= n) break;
        size_t end = at;
        while (end < n && ((in[end] >= '0' && in[end] <= '9') || in[end] == '.')) ++end;
        static const char* const kNumbers[] = {"0", "-1", "1e300", "2147483647", "2147483648", "-0", "1e-320", "65",
                                               "4294967296", "0.5"};
        in.replace(at, end - at, kNumbers[rng.Below(std::size(kNumbers))]);
        break;
      }
    }
  }
  if (in.size() > maxLen) in.resize(maxLen);
  return in;
}

bool ReadFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// The input being run, for the crash handler: a finding is kept as a file to replay, as libFuzzer keeps it.
const uint8_t* g_input = nullptr;
size_t g_inputSize = 0;
constexpr char kCrashFile[] = "fuzz-crash-input";

void KeepInput(int sig) {
  if (g_input) {
    const int fd = ::open(kCrashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      for (size_t done = 0; done < g_inputSize;) {
        const ssize_t w = ::write(fd, g_input + done, g_inputSize - done);
        if (w <= 0) break;
        done += size_t(w);
      }
      ::close(fd);
      const char msg[] = "fuzz: the input that stopped the run is in ./fuzz-crash-input\n";
      (void)!::write(2, msg, sizeof msg - 1);
    }
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void Run(const std::string& input) {
  // A copy of exactly the input's size, so a read past its end is caught by the sanitizers as libFuzzer's would.
  std::vector<uint8_t> bytes(input.begin(), input.end());
  g_input = bytes.data();
  g_inputSize = bytes.size();
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  g_input = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 0;
  uint64_t seed = 1;
  size_t maxLen = 1 << 20;
  bool quiet = false;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--mutations") mutations = std::strtol(value("--mutations"), nullptr, 10);
    else if (a == "--seed") seed = std::strtoull(value("--seed"), nullptr, 10);
    else if (a == "--max-len") maxLen = std::strtoull(value("--max-len"), nullptr, 10);
    else if (a == "--quiet") quiet = true;
    else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "unknown option %s\nusage: %s [--mutations N] [--seed S] [--max-len BYTES] [--quiet] FILE|DIR...\n",
                   a.c_str(), argv[0]);
      return 2;
    } else {
      std::error_code ec;
      if (fs::is_directory(a, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(a))
          if (entry.is_regular_file()) files.push_back(entry.path());
      } else {
        files.emplace_back(a);
      }
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "no inputs given\n");
    return 2;
  }
  // Sorted, so the mutations (which splice between files) are the same whatever order the folder lists in.
  std::sort(files.begin(), files.end());
  std::vector<std::string> corpus;
  for (const fs::path& f : files) {
    std::string bytes;
    if (!ReadFile(f, bytes)) {
      std::fprintf(stderr, "cannot read %s\n", f.string().c_str());
      return 2;
    }
    corpus.push_back(bytes.size() > maxLen ? bytes.substr(0, maxLen) : bytes);
  }

  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, KeepInput);
  const auto start = std::chrono::steady_clock::now();
  long runs = 0;
  Rng rng{seed};
  for (size_t i = 0; i < corpus.size(); ++i) {
    if (!quiet) std::fprintf(stderr, "%s\n", files[i].string().c_str());
    Run(corpus[i]);
    ++runs;
    for (long m = 0; m < mutations; ++m) {
      Run(Mutate(corpus[i], rng, corpus, maxLen));
      ++runs;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld inputs (%zu files, %ld mutations each, seed %llu) in %.1f s\n", runs, corpus.size(), mutations,
              static_cast<unsigned long long>(seed), seconds);
  return 0;
}

/*
 * Starts the checker as a child process and gives tests its exit status, its stdout lines and its
 * stderr text. Check does the running, and ExpectReported builds on it to look for one expected
 * problem in a fixture folder. The build has to define GAPCAR_FIXTURES_DIR and GAPCAR_CHECK_EXE.
 */
#pragma once
// Runs gapcar-check through its executable and collects what it printed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace checktest {

inline const std::string kFixtures = std::string(GAPCAR_FIXTURES_DIR) + "/check/";

struct CheckRun {
  // Stays -1 if the process could not be started or did not exit normally.
  int status = -1;
  std::vector<std::string> lines;  // stdout
  std::string err;
};

inline CheckRun Check(const std::string& args) {
  // The process id keeps test processes that run in parallel from overwriting each other's file.
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() / ("gapcar-check-test-" + std::to_string(::getpid()) + ".err");
  const std::string cmd = std::string(GAPCAR_CHECK_EXE) + " " + args + " 2>" + errFile.string();
  CheckRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::string out;
  char buf[4096];
  // Reads to the end before closing, so the child can't block on a full pipe.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  std::ifstream e(errFile);
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  std::filesystem::remove(errFile);
  return r;
}

/// The checker fails on the fixture folder `folder` (under tests/fixtures/check/) with a line that starts with
/// "<folder>/<line>".
inline void ExpectReported(const std::string& folder, const std::string& line) {
  const std::string dir = kFixtures + folder;
  CheckRun r = Check("--quiet --assets " + dir);
  EXPECT_EQ(r.status, 1);
  const std::string want = dir + "/" + line;
  std::string all;
  for (auto& l : r.lines) all += l + "\n";
  EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& l) { return l.rfind(want, 0) == 0; }))
      << "wanted a line starting with\n  " << want << "\ngot\n" << all;
}

}  // namespace checktest

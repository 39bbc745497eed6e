#pragma once
// The checker's findings: one line per problem, "file:/json/pointer: message", collected without repeats and
// written sorted by file (the order found is kept within a file).
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace check {

class Problems {
 public:
  /// `place` is "file:/json/pointer" (or just "file").
  void Add(const std::string& place, const std::string& message) { AddLine(place + ": " + message); }
  /// A line already in the engine's "file:pointer: problem" form.
  void AddLine(const std::string& line);
  void AddLines(const std::vector<std::string>& lines) {
    for (const auto& l : lines) AddLine(l);
  }
  size_t size() const { return m_lines.size(); }
  bool empty() const { return m_lines.empty(); }
  /// Lines sorted by file, stable within a file.
  std::vector<std::string> Sorted() const;
  /// How many different files the problems are in.
  size_t FileCount() const;

 private:
  std::vector<std::string> m_lines;
  std::set<std::string> m_seen;
};

/// The file part of a problem line (up to the first ':').
std::string FileOf(const std::string& line);

}  // namespace check

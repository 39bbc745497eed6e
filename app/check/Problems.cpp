#include "app/check/Problems.h"

#include <algorithm>

namespace check {

void Problems::AddLine(const std::string& line) {
  // A broken nested prefab is reported by every file that nests it; once is enough.
  if (m_seen.insert(line).second) m_lines.push_back(line);
}

std::string FileOf(const std::string& line) { return line.substr(0, line.find(':')); }

std::vector<std::string> Problems::Sorted() const {
  std::vector<std::string> out = m_lines;
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return FileOf(a) < FileOf(b); });
  return out;
}

size_t Problems::FileCount() const {
  std::set<std::string> files;
  for (const auto& l : m_lines) files.insert(FileOf(l));
  return files.size();
}

}  // namespace check

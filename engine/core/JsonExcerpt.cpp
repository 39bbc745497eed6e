/*
 * Quotes a JSON value in bounded space. JsonExcerpt walks the top level only, Shallow renders each
 * element without descending, and Cut trims the text.
 */
#include "engine/core/JsonExcerpt.h"

namespace engine {

namespace {

// Limits count bytes, not characters. Cutting "é" (two bytes) at 1 lands on its second byte, steps
// back to 0 and leaves just the ellipsis.
std::string Cut(std::string s, std::size_t maxChars) {
  if (s.size() <= maxChars) return s;
  // Never cut inside a UTF-8 sequence.
  std::size_t end = maxChars;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  s.resize(end);
  return s + "…";
}

// One level only: a nested container is shown by its brackets.
std::string Shallow(const nlohmann::json& j, std::size_t maxChars) {
  if (j.is_array()) return j.empty() ? "[]" : "[…]";
  if (j.is_object()) return j.empty() ? "{}" : "{…}";
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // Cut before dumping, so a huge string is never escaped whole; `replace` keeps invalid UTF-8
    // from throwing.
    return nlohmann::json(s.size() > maxChars ? Cut(s, maxChars) : s).dump(-1, ' ', false,
                                                                              nlohmann::json::error_handler_t::replace);
  }
  return j.dump();
}

}  // namespace

std::string JsonExcerpt(const nlohmann::json& j, std::size_t maxChars) {
  if (!j.is_structured()) return Cut(Shallow(j, maxChars), maxChars + 8);
  std::string out = j.is_array() ? "[" : "{";
  std::size_t shown = 0;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Checked before each element, so one may overshoot; the final Cut trims that.
    if (out.size() > maxChars) {
      out += ", …";
      break;
    }
    if (shown++) out += ", ";
    if (j.is_object()) out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ": ";
    out += Shallow(*it, maxChars / 2);
  }
  out += j.is_array() ? "]" : "}";
  return Cut(out, maxChars + 8);
}

}  // namespace engine

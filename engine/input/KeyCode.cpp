/*
 * Translates between key codes and their lower-case names in both directions. Letters and digits
 * are converted through their ASCII value and F1 to F12 by arithmetic on the code, so the table
 * holds just the remaining keys. Both functions search that one table, which keeps a name written
 * by KeyCodeName readable by KeyCodeFromName.
 */
#include "engine/input/KeyCode.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {
namespace {

struct NamedKey {
  KeyCode key;
  const char* name;
};

// Names must be in lower case, because KeyCodeFromName lowers its input before comparing. A new
// key outside the letter, digit and F ranges needs an entry here, or it reads as "none".
constexpr std::array kNamedKeys{
    NamedKey{KeyCode::Backspace, "backspace"}, NamedKey{KeyCode::Tab, "tab"},
    NamedKey{KeyCode::Return, "return"},       NamedKey{KeyCode::Escape, "escape"},
    NamedKey{KeyCode::Space, "space"},         NamedKey{KeyCode::Quote, "'"},
    NamedKey{KeyCode::Comma, ","},             NamedKey{KeyCode::Minus, "-"},
    NamedKey{KeyCode::Period, "."},            NamedKey{KeyCode::Slash, "/"},
    NamedKey{KeyCode::Semicolon, ";"},         NamedKey{KeyCode::Equals, "="},
    NamedKey{KeyCode::LeftBracket, "["},       NamedKey{KeyCode::Backslash, "\\"},
    NamedKey{KeyCode::RightBracket, "]"},      NamedKey{KeyCode::BackQuote, "`"},
    NamedKey{KeyCode::Delete, "delete"},       NamedKey{KeyCode::UpArrow, "up"},
    NamedKey{KeyCode::DownArrow, "down"},      NamedKey{KeyCode::RightArrow, "right"},
    NamedKey{KeyCode::LeftArrow, "left"},      NamedKey{KeyCode::Insert, "insert"},
    NamedKey{KeyCode::Home, "home"},           NamedKey{KeyCode::End, "end"},
    NamedKey{KeyCode::PageUp, "page up"},      NamedKey{KeyCode::PageDown, "page down"},
    NamedKey{KeyCode::RightShift, "right shift"}, NamedKey{KeyCode::LeftShift, "left shift"},
    NamedKey{KeyCode::RightControl, "right ctrl"}, NamedKey{KeyCode::LeftControl, "left ctrl"},
    NamedKey{KeyCode::RightAlt, "right alt"},  NamedKey{KeyCode::LeftAlt, "left alt"},
    NamedKey{KeyCode::KeypadEnter, "enter"},
};

}  // namespace

std::string KeyCodeName(KeyCode k) {
  const int v = static_cast<int>(k);
  if ((k >= KeyCode::A && k <= KeyCode::Z) || (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9))
    return std::string(1, static_cast<char>(v));
  // F5 is 286, so 286 - 282 + 1 gives "f5". This relies on the twelve codes being consecutive.
  if (k >= KeyCode::F1 && k <= KeyCode::F12) return fmt::format("f{}", v - static_cast<int>(KeyCode::F1) + 1);
  for (const auto& n : kNamedKeys)
    if (n.key == k) return n.name;
  return "none";
}

KeyCode KeyCodeFromName(std::string_view name) {
  std::string lower(name);
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (lower.size() == 1 && ((lower[0] >= 'a' && lower[0] <= 'z') || (lower[0] >= '0' && lower[0] <= '9')))
    return static_cast<KeyCode>(lower[0]);
  // A lone "f" was already taken as the letter above. No table name starts with f, so returning
  // None from this branch hides no other key.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int n = 0;
    for (size_t i = 1; i < lower.size(); ++i) {
      if (lower[i] < '0' || lower[i] > '9') return KeyCode::None;
      n = n * 10 + (lower[i] - '0');
    }
    // "F12" gives n = 12 and so 282 + 12 - 1 = 293; "f0" and "f13" fall outside and give None.
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    return KeyCode::None;
  }
  for (const auto& n : kNamedKeys)
    if (lower == n.name) return n.key;
  return KeyCode::None;
}

}  // namespace engine

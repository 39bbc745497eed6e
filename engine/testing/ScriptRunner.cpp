/*
 * Runs text scripts against the engine, one verb per line, and turns the outcome into an exit
 * code. RunScript loads a file and hands its text to RunScriptText, which sends it through a
 * Runner without an engine first and, if that finds nothing wrong, through a second one that plays
 * it. Run splits the text into lines, Tokenize cuts each into words and Exec acts on them. Both
 * passes share this code, so a verb must check its arguments before it tests Checking(), and touch
 * the engine, log or sound only after it. Errors travel as the exceptions ScriptError and Failed,
 * which Run catches.
 */
#include "engine/testing/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/testing/PointingImage.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Text.h"

#ifdef GAPCAR_SCRIPT_HAS_AUDIO
#include "engine/audio/AudioSystem.h"
#endif

namespace engine::testing {

namespace {

// One word of a script line. The quoted flag is kept because quoting changes the meaning: 5 is a
// number while "5" is a text, and a quoted word is not taken for a screen point or for the keyword
// before a wait.
struct Tok {
  std::string text;
  bool quoted = false;
};

/// A line the runner cannot run: exit code 2.
struct ScriptError {
  std::string message;
};
/// An expectation that did not hold: exit code 1.
struct Failed {
  std::string message;
};

// Cuts a line into words. Quotes and # are special only where a word begins, so a#b is one word
// and its # starts no comment. A closing quote ends its word even with no space after it. Skipping
// '\r' lets files with Windows line ends read the same.
std::vector<Tok> Tokenize(std::string_view line) {
  std::vector<Tok> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (c == '#') break;
    Tok t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '\\' && i < line.size()) {
          char n = line[i++];
          t.text += n == 'n' ? '\n' : n;
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          t.text += d;
        }
      }
      if (!closed) throw ScriptError{"a quoted text is not closed"};
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    out.push_back(std::move(t));
  }
  return out;
}

// The whole text must be a finite number: "12px" leaves characters unread and 1e400 overflows to
// infinity, and both give nothing. Because strtod does the reading, hexadecimal such as 0x10 is a
// number too.
std::optional<double> Number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

/// A whole number in [lo, hi], or nothing (out of range included: "2147483648" is no int).
std::optional<int64_t> Integer(const std::string& s, int64_t lo, int64_t hi) {
  // from_chars refuses a leading plus sign, so it is stepped over by hand. A lone "+" then leaves
  // b at the end of the text and is turned down below.
  const char* b = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(b, s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || b == s.data() + s.size() || v < lo || v > hi)
    return std::nullopt;
  return v;
}

/// The longest wait a script may ask for: an hour of game time.
constexpr double kMaxWaitSeconds = 3600;

// Looks only at the shape, an optional sign and then digits, and not at the size. That way `set`
// sends 2147483648 to the integer branch, where it is refused, instead of quietly storing it as a
// float.
bool IsInteger(const std::string& s) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

/// "1.5", "1.5s", "0.2 s": seconds.
double Seconds(const std::vector<Tok>& t, size_t at, const char* what) {
  if (at >= t.size()) throw ScriptError{std::string("missing ") + what + " (seconds)"};
  std::string s = t[at].text;
  // One trailing s is the unit: "1.5s" becomes "1.5". A bare "s" becomes empty, which Number
  // refuses.
  if (!s.empty() && s.back() == 's') s.pop_back();
  auto v = Number(s);
  if (!v || *v < 0 || *v > kMaxWaitSeconds)
    throw ScriptError{std::string("expected ") + what + " in seconds (at most 3600), got \"" + t[at].text + "\""};
  return *v;
}

// Script text and object names may be any bytes: invalid UTF-8 is shown replaced, never thrown on.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
// The JSON form of a text, with its quotes and line breaks escaped, so a value in a message stays
// on one line and its ends can be seen.
std::string Quote(const std::string& s) { return Dump(nlohmann::json(s)); }

bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::max(std::fabs(a), std::fabs(b))); }

/// JSON values compare with a tolerance for numbers, element by element for arrays.
bool JsonEqual(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number()) return NearlyEqual(a.get<double>(), b.get<double>());
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!JsonEqual(a[i], b[i])) return false;
    return true;
  }
  // Texts, booleans, null and objects end here. Numbers inside an object are therefore compared
  // exactly, without the tolerance.
  return a == b;
}

// Reads an expected value. Unquoted text is tried as JSON, so true is a boolean and [1,2] an
// array, and what does not parse, such as Idle, is taken as plain text. An array must be written
// without spaces, since a space would split it into two words and quoting it would make it a text.
nlohmann::json LiteralJson(const Tok& t) {
  if (t.quoted) return t.text;
  nlohmann::json j = nlohmann::json::parse(t.text, nullptr, false);
  if (j.is_discarded()) return t.text;
  return j;
}

// The strict comparisons use no tolerance while the others do, so they can overlap: 4.99999 is
// both < 5 and == 5. A value within the tolerance passes <= and >= from either side.
bool CompareNumbers(double seen, const std::string& op, double want) {
  if (op == "==") return NearlyEqual(seen, want);
  if (op == "!=") return !NearlyEqual(seen, want);
  if (op == "<") return seen < want;
  if (op == "<=") return seen <= want || NearlyEqual(seen, want);
  if (op == ">") return seen > want;
  if (op == ">=") return seen >= want || NearlyEqual(seen, want);
  throw ScriptError{"unknown comparison \"" + op + "\" (expected ==, !=, <, <=, >, >=)"};
}

// Lets the reading pass refuse a bad operator; CompareNumbers would notice it only once there is a
// value to compare.
bool IsOp(const std::string& s) { return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">="; }

// The outcome of one look at the game. The texts `expected` and `seen` are put together into the
// message if the wait ends without `ok`.
struct Check {
  bool ok = false;
  std::string expected;
  std::string seen;
  /// The thing checked is missing (an object): after the wait this is a script error, not a failure.
  bool missing = false;
};

/// Runs a script, or only reads it (no engine): every line's verb and arguments are checked before the first
/// line runs, so a typo near the end fails at once, not after minutes of play.
class Runner {
 public:
  // Without an engine the pointer and the follower stay empty, so each use of them has to come
  // after a Checking() test. The follower keeps a reference to the pointer inside m_pointer, which
  // must not be emplaced again afterwards.
  Runner(Engine* e, const ScriptOptions& o, std::string name)
      : m_e(e), m_o(o), m_out(o.out ? *o.out : std::cerr), m_name(std::move(name)) {
    if (!m_e) return;
    m_pointer.emplace(*e);
    m_follower.emplace(*e, *m_pointer, [this] { Frame(); });
    // The pointer runs frames of its own that do not pass through Frame() below, so it needs the
    // callback as well.
    m_pointer->SetAfterFrame(o.afterFrame);
  }

  int Run(std::string_view text) {
    std::vector<std::string> lines;
    {
      std::string cur;
      for (char c : text) {
        if (c == '\n') { lines.push_back(cur); cur.clear(); }
        else cur += c;
      }
      // A last line without a line break still counts. Empty lines are kept in the list too, or
      // the line numbers in messages would drift from those of the file.
      if (!cur.empty()) lines.push_back(cur);
    }
    int steps = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Set before the line is cut into words, so that an unclosed quote is reported with the
      // right number.
      m_line = int(i) + 1;
      try {
        std::vector<Tok> t = Tokenize(lines[i]);
        if (t.empty()) continue;
        // Blank and comment lines have already been skipped and are not counted as steps. The echo
        // is left to the playing pass, or each line would appear twice.
        if (m_o.echo && !Checking()) m_out << m_name << ":" << m_line << ": " << lines[i] << "\n";
        Exec(t);
        ++steps;
      } catch (const ScriptError& err) {
        m_out << m_name << ":" << m_line << ": script error: " << err.message << "\n";
        return 2;
      } catch (const Failed& f) {
        m_out << m_name << ":" << m_line << ": expectation failed: " << f.message << "\n";
        return 1;
      }
    }
    if (!Checking()) m_out << m_name << ": passed (" << steps << " steps, " << m_e->frameCount() << " frames)\n";
    return 0;
  }

 private:
  bool Checking() const { return m_e == nullptr; }

  void Frame() {
    if (Checking()) return;
    m_e->Frame();
    if (m_o.afterFrame) m_o.afterFrame();
    // Checked after every frame run here, so a long wait ends as soon as the game asks to quit. It
    // counts as a failed expectation, exit code 1, and not as a script error.
    if (m_e->QuitRequested()) throw Failed{"stopped: the game was asked to quit"};
  }
  void RunFrames(int n) {
    if (Checking()) return;
    for (int i = 0; i < n; ++i) Frame();
  }
  void RunSeconds(double s) {
    if (Checking()) return;
    for (int64_t i = FramesFor(*m_e, s); i > 0; --i) Frame();
  }

  // Uses m_e without a test, so call it only when not checking.
  PrefsStore& Store() {
    PrefsStore* s = m_e->prefs();
    if (!s) throw ScriptError{"the engine has no preference store"};
    return *s;
  }

  void ClearStore() {
    if (Checking()) return;
    PrefsStore& s = Store();
    for (const std::string& k : s.Keys()) s.DeleteKey(k);
  }

  // Whether to empty the preference store before a start. Leaving the word out means fresh, so a
  // plain `scene NAME` wipes the stored keys and only `keep` preserves them.
  bool Fresh(const std::vector<Tok>& t, size_t at) {
    if (at >= t.size()) return true;
    if (t[at].text == "fresh") return true;
    if (t[at].text == "keep") return false;
    throw ScriptError{"expected \"fresh\" or \"keep\", got \"" + t[at].text + "\""};
  }

  // Counts words with the verb included: `tap OBJECT` has a size of 2.
  void Arity(const std::vector<Tok>& t, size_t min, size_t max, const char* usage) {
    if (t.size() < min || t.size() > max) throw ScriptError{std::string("usage: ") + usage};
  }

  /// An object by path from a root ("Canvas/Panel/Button"), else by a path below any object of the first name
  /// ("Panel/Button"), or by name anywhere; active ones first.
  /// Every object below `from` along `path`: siblings may share a name (a car's platforms hold the same
  /// meshes), so every branch of that name is followed, not only the first.
  template <class F>
  static void MatchPath(Transform* from, std::string_view path, F& consider) {
    // The whole path has been walked, so `from` is the object it names. A trailing slash leaves an
    // empty rest as well, so "Canvas/Panel/" finds the same object as "Canvas/Panel".
    if (path.empty()) {
      consider(from->gameObject());
      return;
    }
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (int i = 0; i < from->childCount(); ++i) {
      Transform* c = from->GetChild(i);
      if (c->gameObject()->name() == part) MatchPath(c, rest, consider);
    }
  }

  // Finds the object a script names, or null. The first pass takes the first part of a path as a
  // root, the second as any object. The second runs only if the first found nothing at all: an
  // inactive match from a root wins over an active one deeper in the scene. Within a pass an
  // active match wins over inactive ones, and among equals the first one visited stays.
  GameObject* FindObject(const std::string& pathOrName) const {
    std::string_view p = pathOrName;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    size_t slash = p.find('/');
    GameObject* found = nullptr;
    GameObject* inactive = nullptr;
    auto consider = [&](GameObject* hit) {
      if (!hit || found) return;
      if (hit->activeInHierarchy()) found = hit;
      else if (!inactive) inactive = hit;
    };
    for (int pass = 0; pass < 2 && !found && !inactive; ++pass) {
      m_e->ForEachObject([&](GameObject* go) {
        if (found || go->IsDestroyQueued()) return;
        if (slash == std::string_view::npos) {
          if (go->name() == p) consider(go);
        } else if ((pass == 1 || !go->transform()->parent()) && go->name() == p.substr(0, slash)) {
          MatchPath(go->transform(), p.substr(slash + 1), consider);
        }
      });
      // A plain name was already compared with every object, roots or not, so a second pass would
      // find nothing new.
      if (slash == std::string_view::npos) break;
    }
    return found ? found : inactive;
  }

  // A missing object is a script error, exit code 2, because the step cannot be carried out at
  // all.
  GameObject* RequireObject(const std::string& path) {
    GameObject* go = FindObject(path);
    if (!go) throw ScriptError{"no object \"" + path + "\" in the loaded scenes"};
    return go;
  }

  /// An object's touch point, or a literal screen point "x,y".
  Vec2 PointOf(const Tok& t) {
    if (!t.quoted) {
      // "120,340" is a point. If either side of the comma is not a number the word is taken as an
      // object's name, and a name that does look like a point can be quoted.
      size_t comma = t.text.find(',');
      if (comma != std::string::npos) {
        auto x = Number(t.text.substr(0, comma)), y = Number(t.text.substr(comma + 1));
        if (x && y) return {float(*x), float(*y)};
      }
    }
    // Which objects exist is known only while playing, so the reading pass gets a dummy point that
    // its callers do not use.
    if (Checking()) return {};
    GameObject* go = RequireObject(t.text);
    std::string why;
    auto p = ScreenPointOf(go, &why);
    if (!p) throw ScriptError{"cannot touch " + why};
    return *p;
  }

  // Tells the script's reader that a touch will land on something else; the touch goes ahead
  // regardless. For a literal point no object of that name is normally found, so nothing is
  // printed.
  void NoteCover(const std::string& target, Vec2 p) {
    if (Checking()) return;
    GameObject* want = FindObject(target);
    GameObject* top = TopmostUIAt(p);
    if (!want || !top || top == want) return;
    // A label on its button, or a button inside the panel that was named, is no cover: either one
    // may contain the other.
    if (top->transform()->IsChildOf(want->transform()) || want->transform()->IsChildOf(top->transform())) return;
    m_out << m_name << ":" << m_line << ": note: the touch at (" << p.x << ", " << p.y << ") lands on \"" << top->Path()
          << "\", which is over \"" << want->Path() << "\"\n";
  }

  void Key(InputEvent::Type type, KeyCode k) {
    InputEvent e;
    e.type = type;
    e.key = k;
    // Feed is static and would reach the input system even without an engine, so the reading pass
    // has to leave before it.
    if (Checking()) return;
    InputSystem::Feed(e);
    // Each event gets its own frame. A key tap thus spreads its down and up over two frames, and
    // the game can see the key held in between.
    Frame();
  }

  KeyCode KeyOf(const std::vector<Tok>& t, size_t at) {
    if (at >= t.size()) throw ScriptError{"missing key name"};
    KeyCode k = KeyCodeFromName(t[at].text);
    if (k == KeyCode::None) throw ScriptError{"unknown key \"" + t[at].text + "\""};
    return k;
  }

  // Carries out one line. In the reading pass the branches check what can be known from the text
  // and the options, and then stop.
  void Exec(const std::vector<Tok>& t) {
    const std::string& verb = t[0].text;
    if (verb == "scene") {
      Arity(t, 2, 3, "scene NAME [fresh|keep]");
      // The store is emptied before the scene loads, so that objects reading it as they start find
      // no old keys. Fresh() is called ahead of the Checking() test to catch a misspelt third word
      // early.
      if (Fresh(t, 2)) ClearStore();
      if (Checking()) return;
      if (!m_e->LoadSceneNow(t[1].text)) throw ScriptError{"scene \"" + t[1].text + "\" cannot be loaded (the log says why)"};
      Frame();
    } else if (verb == "level") {
      Arity(t, 2, 3, "level NUMBER [fresh|keep]");
      const std::optional<int64_t> level = Integer(t[1].text, 1, 100000);
      if (!level) throw ScriptError{"expected a level number from 1 to 100000, got \"" + t[1].text + "\""};
      // A missing callback is reported in the reading pass already, before any line has been
      // played.
      if (!m_o.startLevel) throw ScriptError{"this program cannot start levels by number (no level starter was given)"};
      if (Fresh(t, 2)) ClearStore();
      if (Checking()) return;
      std::string err;
      if (!m_o.startLevel(int(*level), err)) throw ScriptError{"level " + t[1].text + " cannot be started: " + err};
      Frame();
    } else if (verb == "wait") {
      Arity(t, 2, 3, "wait SECONDS | wait N frames");
      // "wait 30 frames" and "wait 30f" count frames; "wait 1.5", "wait 1.5s" and "wait 1.5 s"
      // count seconds.
      bool frames = (t.size() == 3 && (t[2].text == "frames" || t[2].text == "frame")) ||
                    (t.size() == 2 && !t[1].text.empty() && t[1].text.back() == 'f');
      if (frames) {
        std::string n = t[1].text;
        if (n.back() == 'f') n.pop_back();
        // The cap is 3600 * 240 = 864000 frames, an hour at 240 frames per second, which also fits
        // the int that RunFrames takes.
        const std::optional<int64_t> count = Integer(n, 0, int64_t(kMaxWaitSeconds * 240));
        if (!count) throw ScriptError{"expected a number of frames (at most an hour's), got \"" + t[1].text + "\""};
        RunFrames(int(*count));
      } else {
        if (t.size() == 3 && t[2].text != "s" && t[2].text != "seconds") throw ScriptError{"usage: wait SECONDS | wait N frames"};
        RunSeconds(Seconds(t, 1, "a wait"));
      }
    } else if (verb == "tap") {
      Arity(t, 2, 2, "tap OBJECT|X,Y");
      Vec2 p = PointOf(t[1]);
      NoteCover(t[1].text, p);
      if (!Checking()) m_pointer->Tap(p);
    } else if (verb == "press") {
      Arity(t, 2, 2, "press OBJECT|X,Y");
      Vec2 p = PointOf(t[1]);
      NoteCover(t[1].text, p);
      if (!Checking()) m_pointer->Down(p);
    } else if (verb == "release") {
      Arity(t, 1, 1, "release");
      if (Checking()) return;
      // Only the playing pass has a pointer to ask, so a release without a press shows up when the
      // line is reached.
      if (!m_pointer->held()) throw ScriptError{"release without a press"};
      m_pointer->Up();
    } else if (verb == "hold") {
      Arity(t, 3, 3, "hold OBJECT|X,Y SECONDS");
      Vec2 p = PointOf(t[1]);
      double s = Seconds(t, 2, "a hold");
      NoteCover(t[1].text, p);
      if (!Checking()) m_pointer->Hold(p, s);
    } else if (verb == "drag") {
      Arity(t, 3, 4, "drag FROM TO [SECONDS]  (objects or X,Y screen points)");
      // Both ends are looked up before the finger goes down, so an object that appears only during
      // the drag cannot be named as its target.
      Vec2 a = PointOf(t[1]), b = PointOf(t[2]);
      const double s = t.size() == 4 ? Seconds(t, 3, "a drag") : 0.3;
      if (!Checking()) m_pointer->Drag(a, b, s);
    } else if (verb == "follow") {
      Follow(t);
    } else if (verb == "key") {
      Arity(t, 3, 4, "key down|up|tap NAME | key hold NAME SECONDS");
      const std::string& how = t[1].text;
      KeyCode k = KeyOf(t, 2);
      if (how == "down") Key(InputEvent::KeyDown, k);
      else if (how == "up") Key(InputEvent::KeyUp, k);
      else if (how == "tap") { Key(InputEvent::KeyDown, k); Key(InputEvent::KeyUp, k); }
      else if (how == "hold") {
        double s = Seconds(t, 3, "a key hold");
        Key(InputEvent::KeyDown, k);
        RunSeconds(s);
        Key(InputEvent::KeyUp, k);
      } else {
        throw ScriptError{"usage: key down|up|tap NAME | key hold NAME SECONDS"};
      }
      // Although it stands after the key events, this stops a surplus word in time: Key() does
      // nothing in the reading pass, so the line is refused there before any event is sent.
      if (how != "hold" && t.size() == 4) throw ScriptError{"usage: key down|up|tap NAME"};
    } else if (verb == "set" || verb == "set-int" || verb == "set-float" || verb == "set-string") {
      Arity(t, 3, 3, "set KEY VALUE");
      const Tok& v = t[2];
      // Plain `set` picks the kind from the value: 10 is stored as an int, 0.5 as a float, and
      // "10" in quotes or a word such as easy as a text. The other three verbs force a kind, so
      // `set-float coins 10` stores a float. The choice matters later, since `expect key` reads a
      // key by the kind it holds.
      if (verb == "set-string" || (verb == "set" && (v.quoted || !Number(v.text)))) {
        if (!Checking()) Store().SetString(t[1].text, v.text);
      } else if (verb == "set-int" || (verb == "set" && IsInteger(v.text))) {
        const std::optional<int64_t> n = Integer(v.text, INT32_MIN, INT32_MAX);
        if (!n) throw ScriptError{"expected an integer from -2147483648 to 2147483647, got \"" + v.text + "\""};
        if (!Checking()) Store().SetInt(t[1].text, int(*n));
      } else {
        auto n = Number(v.text);
        if (!n) throw ScriptError{"expected a number, got \"" + v.text + "\""};
        if (!Checking()) Store().SetFloat(t[1].text, float(*n));
      }
    } else if (verb == "delete") {
      Arity(t, 2, 2, "delete KEY");
      if (!Checking()) Store().DeleteKey(t[1].text);
    } else if (verb == "clear") {
      Arity(t, 2, 2, "clear log|sounds|store");
      if (t[1].text == "log") {
        if (!Checking()) Log::ClearRecent();
      } else if (t[1].text == "store") {
        ClearStore();
      } else if (t[1].text == "sounds") {
#ifdef GAPCAR_SCRIPT_HAS_AUDIO
        if (!Checking()) AudioSystem::ClearPlayedLog();
#else
        // Thrown in the reading pass too, so a script that needs sound stops before its first
        // step.
        throw ScriptError{"this build has no audio module"};
#endif
      } else {
        throw ScriptError{"usage: clear log|sounds|store"};
      }
    } else if (verb == "expect") {
      Expect(t);
    } else if (verb == "screenshot") {
      Arity(t, 2, 2, "screenshot FILE.png");
      if (!m_o.screenshot) throw ScriptError{"this program cannot take screenshots (no platform layer was given)"};
      if (Checking()) return;
      std::string err;
      if (!m_o.screenshot(t[1].text, err)) throw ScriptError{"screenshot " + t[1].text + ": " + err};
    } else if (verb == "echo") {
      if (Checking()) return;
      std::string s;
      for (size_t i = 1; i < t.size(); ++i) s += (i > 1 ? " " : "") + t[i].text;
      m_out << m_name << ":" << m_line << ": " << s << "\n";
    } else {
      throw ScriptError{"unknown verb \"" + verb + "\" (see docs/scripts.md)"};
    }
  }

  /// follow IMAGE tap|press|drag [within SECONDS] [reach PIXELS] [screenshot FILE.png]
  void Follow(const std::vector<Tok>& t) {
    const char* usage = "follow IMAGE tap|press|drag [within SECONDS] [reach PIXELS] [screenshot FILE.png]";
    if (t.size() < 3) throw ScriptError{std::string("usage: ") + usage};
    PointerFollower::Action action;
    if (t[2].text == "tap") action = PointerFollower::Action::Tap;
    else if (t[2].text == "press") action = PointerFollower::Action::Press;
    else if (t[2].text == "drag") action = PointerFollower::Action::Drag;
    else throw ScriptError{"expected tap, press or drag after the image, got \"" + t[2].text + "\""};
    double within = kFollowSeconds;
    PointingRules rules;
    std::string shot;
    // Options come as pairs of a word and its value, in any order. If one is given twice the later
    // one counts.
    for (size_t i = 3; i < t.size(); i += 2) {
      if (i + 1 >= t.size()) throw ScriptError{std::string("usage: ") + usage};
      if (t[i].text == "within") {
        within = Seconds(t, i + 1, "the wait of \"within\"");
        if (within > m_o.maxWithinSeconds) throw ScriptError{"\"within\" may wait at most " + std::to_string(m_o.maxWithinSeconds) + " s"};
      } else if (t[i].text == "reach") {
        auto px = Number(t[i + 1].text);
        // Zero is refused because PointingRules takes a reach of 0 to mean its default of four
        // times the image's height.
        if (!px || *px <= 0) throw ScriptError{"expected a reach in pixels, got \"" + t[i + 1].text + "\""};
        rules.reach = float(*px);
      } else if (t[i].text == "screenshot") {
        if (!m_o.screenshot) throw ScriptError{"this program cannot take screenshots (no platform layer was given)"};
        shot = t[i + 1].text;
      } else {
        throw ScriptError{std::string("usage: ") + usage};
      }
    }
    if (Checking()) return;
    GameObject* image = RequireObject(t[1].text);
    std::string did, error;
    // Called by the follower once the image is at rest and before the touch, so the picture shows
    // the hand still pointing. Without a file name it agrees at once, and returning false ends the
    // step untouched.
    auto atRest = [&](std::string& err) {
      if (shot.empty() || m_o.screenshot(shot, err)) return true;
      err = "screenshot " + shot + ": " + err;
      return false;
    };
    // A follow that fails is a script error: the step could not be played, and no expectation was
    // tested.
    if (!m_follower->Follow(image, action, within, rules, did, error, atRest)) throw ScriptError{error};
    m_out << m_name << ":" << m_line << ": " << did << "\n";
  }

  /// How long a follow waits for the image by default, in seconds of game time.
  static constexpr double kFollowSeconds = 10;

  // Expectations.

  void Expect(std::vector<Tok> t) {
    double within = 0;
    // An unquoted "within" before the last word is the wait and is cut off here, so Evaluate sees
    // the bare expectation. This is why the words are taken as a copy. Quoted, "within" stays part
    // of the expectation.
    if (t.size() >= 3 && t[t.size() - 2].text == "within" && !t[t.size() - 2].quoted) {
      within = Seconds(t, t.size() - 1, "the wait of \"within\"");
      if (within > m_o.maxWithinSeconds) throw ScriptError{"\"within\" may wait at most " + std::to_string(m_o.maxWithinSeconds) + " s"};
      t.resize(t.size() - 2);
    }
    // Comes after the cut, because "expect within 5" is left with the verb alone and Evaluate
    // reads the second word.
    if (t.size() < 2) throw ScriptError{"usage: expect key|active|text|field|position|log|no-log|sound …"};
    if (Checking()) {
      // Run only for the argument errors it may throw; the empty result says nothing about the
      // game.
      Evaluate(t);
      return;
    }
    // The game is looked at before the clock, so a wait of 0 means one look and no frame. The
    // first look that holds ends the wait: "within" asks for something to become true, not to stay
    // true. Errors thrown by Evaluate, such as a missing component, end the script at once without
    // using up the wait.
    const double end = m_e->unscaledTime() + within;
    for (;;) {
      Check c = Evaluate(t);
      if (c.ok) return;
      if (m_e->unscaledTime() >= end) {
        std::string msg = "expected " + c.expected + ", saw " + c.seen;
        // to_string writes six decimals and this keeps two: "2.500000" has its point at index 1,
        // so four characters remain, "2.50".
        if (within > 0) msg += " (waited " + std::to_string(within).substr(0, std::to_string(within).find('.') + 3) + " s)";
        // An object may still appear during the wait, so its absence counts only now, and then as
        // exit code 2 instead of 1.
        if (c.missing) throw ScriptError{msg};
        throw Failed{msg};
      }
      Frame();
    }
  }

  // Takes one look at the game. Each kind of expectation checks its words first and returns an
  // empty Check in the reading pass, so what stands below that return may rely on the engine.
  Check Evaluate(const std::vector<Tok>& t) {
    const std::string& what = t[1].text;
    Check c;
    if (what == "key") return ExpectKey(t);
    if (what == "active") {
      Arity(t, 4, 4, "expect active OBJECT true|false");
      if (t[3].text != "true" && t[3].text != "false") throw ScriptError{"expected true or false, got \"" + t[3].text + "\""};
      bool want = t[3].text == "true";
      if (Checking()) return c;
      GameObject* go = FindObject(t[2].text);
      bool is = go && go->activeInHierarchy();
      c.expected = Quote(t[2].text) + (want ? " active" : " inactive");
      c.seen = !go ? "no such object" : is ? "active" : go->activeSelf() ? "inactive (a parent is inactive)" : "inactive";
      c.ok = is == want;
      // An object that does not exist counts as inactive. Expecting false is therefore met by it,
      // and only expecting true reports it as missing.
      c.missing = !go && want;
      return c;
    }
    if (what == "text") {
      if (t.size() != 4 && t.size() != 5) throw ScriptError{"usage: expect text OBJECT [==|!=|contains] VALUE"};
      // Without an operator the text must match exactly: "expect text Title Hello" is the same as
      // "expect text Title == Hello".
      std::string op = t.size() == 5 ? t[3].text : "==";
      const std::string& want = t.back().text;
      if (op != "==" && op != "!=" && op != "contains") throw ScriptError{"expected ==, != or contains, got \"" + op + "\""};
      c.expected = "the text of " + Quote(t[2].text) + " " + op + " " + Quote(want);
      if (Checking()) return c;
      GameObject* go = FindObject(t[2].text);
      if (!go) { c.seen = "no such object"; c.missing = true; return c; }
      Text* label = go->GetComponent<Text>();
      if (!label) throw ScriptError{Quote(t[2].text) + " has no Text component"};
      c.seen = Quote(label->text);
      c.ok = op == "==" ? label->text == want : op == "!=" ? label->text != want : label->text.find(want) != std::string::npos;
      return c;
    }
    if (what == "field") {
      Arity(t, 6, 6, "expect field OBJECT Component.field OP VALUE");
      const std::string& fieldPath = t[3].text;
      // Splits at the first dot: "Timer.left" gives the type "Timer" and the field "left". Both
      // sides must have at least one character.
      size_t dot = fieldPath.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == fieldPath.size())
        throw ScriptError{"expected Component.field, got \"" + fieldPath + "\""};
      std::string type = fieldPath.substr(0, dot), field = fieldPath.substr(dot + 1);
      const std::string& op = t[4].text;
      if (!IsOp(op)) throw ScriptError{"unknown comparison \"" + op + "\" (expected ==, !=, <, <=, >, >=)"};
      nlohmann::json want = LiteralJson(t[5]);
      c.expected = Quote(t[2].text) + " " + fieldPath + " " + op + " " + Dump(want);
      if (Checking()) return c;
      GameObject* go = FindObject(t[2].text);
      if (!go) { c.seen = "no such object"; c.missing = true; return c; }
      // Kept apart from the lookup on the object below, so that a misspelt type is told from an
      // object that merely lacks the component.
      if (!TypeRegistry::Get().Find(type)) throw ScriptError{"unknown component type \"" + type + "\""};
      Component* comp = go->GetComponent(type);
      if (!comp) throw ScriptError{Quote(t[2].text) + " has no " + type + " component"};
      const FieldInfo* f = comp->GetTypeInfo() ? comp->GetTypeInfo()->FindField(field) : nullptr;
      if (!f) throw ScriptError{type + " has no field \"" + field + "\""};
      // The field is turned into JSON by its reflection entry, so one comparison serves fields of
      // all kinds.
      nlohmann::json seen = f->write(comp);
      c.seen = Dump(seen);
      if (op == "==") c.ok = JsonEqual(seen, want);
      else if (op == "!=") c.ok = !JsonEqual(seen, want);
      else {
        // Only == and != make sense for texts, booleans and arrays; the ordering operators need a
        // number on both sides.
        if (!seen.is_number() || !want.is_number()) throw ScriptError{"\"" + op + "\" compares numbers only"};
        c.ok = CompareNumbers(seen.get<double>(), op, want.get<double>());
      }
      return c;
    }
    if (what == "position") {
      Arity(t, 6, 6, "expect position OBJECT x|y|z OP VALUE");
      const std::string& axis = t[3].text;
      if (axis != "x" && axis != "y" && axis != "z") throw ScriptError{"expected x, y or z, got \"" + axis + "\""};
      const std::string& op = t[4].text;
      if (!IsOp(op)) throw ScriptError{"unknown comparison \"" + op + "\" (expected ==, !=, <, <=, >, >=)"};
      const nlohmann::json want = LiteralJson(t[5]);
      // The value must be a number as JSON writes it: 0.5 is accepted, while .5 and a quoted "0.5"
      // come back as texts and are refused.
      if (!want.is_number()) throw ScriptError{"a position compares with a number, got " + Dump(want)};
      c.expected = Quote(t[2].text) + " " + axis + " " + op + " " + Dump(want);
      if (Checking()) return c;
      GameObject* go = FindObject(t[2].text);
      if (!go) { c.seen = "no such object"; c.missing = true; return c; }
      const Vec3 p = go->transform()->position();
      const double v = axis == "x" ? p.x : axis == "y" ? p.y : p.z;
      c.seen = std::to_string(v);
      c.ok = CompareNumbers(v, op, want.get<double>());
      return c;
    }
    if (what == "log" || what == "no-log") {
      Arity(t, 3, 3, "expect log TEXT | expect no-log TEXT");
      if (Checking()) return c;
      bool has = Log::RecentContains(t[2].text);
      c.expected = (what == "log" ? "a log line containing " : "no log line containing ") + Quote(t[2].text);
      c.seen = has ? "one" : "none";
      // The last three lines are added to help find out why the text being looked for is not
      // there.
      if (!has) {
        auto recent = Log::Recent(3);
        if (!recent.empty()) {
          c.seen += "; last lines:";
          for (auto& l : recent) c.seen += " " + Quote(l);
        }
      }
      c.ok = what == "log" ? has : !has;
      return c;
    }
    if (what == "sound") {
      Arity(t, 3, 3, "expect sound CLIP");
#ifdef GAPCAR_SCRIPT_HAS_AUDIO
      if (Checking()) return c;
      const auto& played = AudioSystem::PlayedLog();
      c.expected = "the sound " + Quote(t[2].text) + " to have played";
      c.seen = "none of that name";
      for (const PlayedSound& s : played)
        if (s.clip == t[2].text) {
          c.ok = true;
          c.seen = "it played";
        }
      // Naming the last clip played helps to tell a wrong name from a sound that never started.
      if (!c.ok && !played.empty()) c.seen += " (last: " + Quote(played.back().clip) + ")";
      return c;
#else
      throw ScriptError{"this build has no audio module"};
#endif
    }
    throw ScriptError{"unknown expectation \"" + what + "\" (expected key, active, text, field, position, log, no-log or sound)"};
  }

  // Compares a preference key or tests whether it exists. "expect key coins absent" has four words
  // and a comparison has five; a quoted "absent" is not taken as the keyword.
  Check ExpectKey(const std::vector<Tok>& t) {
    Check c;
    if (t.size() == 4 && !t[3].quoted && (t[3].text == "absent" || t[3].text == "present")) {
      if (Checking()) return c;
      bool want = t[3].text == "present";
      bool has = Store().HasKey(t[2].text);
      c.expected = "the key " + Quote(t[2].text) + (want ? " present" : " absent");
      c.seen = has ? "present" : "absent";
      c.ok = has == want;
      return c;
    }
    if (t.size() != 5 || !IsOp(t[3].text)) throw ScriptError{"usage: expect key KEY OP VALUE | expect key KEY absent|present"};
    const std::string& key = t[2].text;
    const std::string& op = t[3].text;
    const Tok& want = t[4];
    c.expected = "the key " + Quote(key) + " " + op + " " + (want.quoted ? Quote(want.text) : want.text);
    // What the key will hold is known only as the script runs.
    if (Checking()) return c;
    PrefsStore& s = Store();
    // A key that does not exist meets no comparison, not even !=. `missing` stays false, so this
    // ends as a failed expectation and not as a script error.
    if (!s.HasKey(key)) {
      c.seen = "no such key";
      return c;
    }
    // What the key holds decides how it is read; a kind that does not match reads as its default.
    const std::string sentinel = "\x01\x02";
    // The store is asked for a text first. Getting the sentinel back means the key holds another
    // kind.
    std::string str = s.GetString(key, sentinel);
    if (str != sentinel) {
      c.seen = Quote(str);
      if (op != "==" && op != "!=") throw ScriptError{"the key " + Quote(key) + " holds a text: only == and != apply"};
      // True when the result of the match is the one asked for: "a" against "b" with != gives
      // false == false, which holds.
      c.ok = (str == want.text) == (op == "==");
      return c;
    }
    double seen;
    // NaN marks a key that holds no float, as the sentinel did for texts. The int comes last
    // because any int given as a default could also be a stored value.
    float f = s.GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (!std::isnan(f)) {
      seen = f;
    } else {
      seen = s.GetInt(key);
    }
    std::ostringstream os;
    // The stream shows six significant digits, so 1234567 is printed as 1.23457e+06. The
    // comparison below uses the full value.
    os << seen;
    c.seen = os.str();
    auto n = want.quoted ? std::nullopt : Number(want.text);
    // A quoted value is a text even if it looks like a number, and is refused here. The kind of
    // the key is known only while playing, so the reading pass cannot catch this.
    if (!n) throw ScriptError{"the key " + Quote(key) + " holds a number; expected a number, got " + Quote(want.text)};
    c.ok = CompareNumbers(seen, op, *n);
    return c;
  }

  Engine* m_e;  ///< null while only checking
  // Held by reference, like the stream below, so both must outlive the Runner.
  const ScriptOptions& m_o;
  std::ostream& m_out;
  std::string m_name;
  int m_line = 0;
  // Declared ahead of the follower, which refers to it, so that the follower is destroyed first.
  std::optional<Pointer> m_pointer;
  std::optional<PointerFollower> m_follower;
};

}  // namespace

// Reads a script without playing it: 0 if every line is well formed, 2 at the first that is not.
// Names of scenes and objects are not looked up.
int CheckScriptText(std::string_view text, const std::string& name, const ScriptOptions& options) {
  Runner r(nullptr, options, name);
  return r.Run(text);
}

int RunScriptText(Engine& engine, std::string_view text, const std::string& name, const ScriptOptions& options) {
  // Nothing in the game has been touched if this returns. The playing Runner below starts anew,
  // with its own line count and pointer.
  if (const int status = CheckScriptText(text, name, options); status != 0) return status;
  Runner r(&engine, options, name);
  return r.Run(text);
}

int RunScript(Engine& engine, const std::filesystem::path& file, const ScriptOptions& options) {
  std::ostream& out = options.out ? *options.out : std::cerr;
  std::error_code ec;
  // A folder or a device is no script: reading one gives nothing ("passed, 0 steps") or never ends.
  if (!std::filesystem::is_regular_file(file, ec)) {
    out << file.string() << ": script error: not a script file\n";
    return 2;
  }
  constexpr std::uintmax_t kMaxBytes = 1 << 20;
  // Exactly 1048576 bytes are still accepted. If the size cannot be read, file_size returns the
  // largest value of its type, so that case is turned away here too.
  if (std::filesystem::file_size(file, ec) > kMaxBytes) {
    out << file.string() << ": script error: larger than 1 MiB\n";
    return 2;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out << file.string() << ": script error: cannot read the file\n";
    return 2;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The path serves as the script's name and stands in front of each message.
  return RunScriptText(engine, ss.str(), file.string(), options);
}

}  // namespace engine::testing

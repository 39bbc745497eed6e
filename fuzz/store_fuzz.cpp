// The preference store's open path: whatever lies in the data dir (a store, its -wal, -shm and -journal, or
// garbage in their place), Open gives a working store that keeps what it read and a write across a reopen.
//
// Input: the files' bytes in the order prefs.db, -wal, -shm, -journal, separated by kSplit. A missing part, or an
// empty one after the first, means no such file; an input that starts with kSplit has no prefs.db at all.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::string_view kSplit = "\n@@gapcar-fuzz-file@@\n";
constexpr std::string_view kSuffixes[] = {"", "-wal", "-shm", "-journal"};
constexpr std::string_view kProbeKey = "fuzz.written";

using Seen = std::variant<int, float, std::string>;

/// Every key as its own kind reads it (a key reads as the default under the other kinds).
std::map<std::string, Seen> ReadAll(const engine::PrefsStore& s) {
  std::map<std::string, Seen> all;
  const std::string none = "\x01none";
  for (const std::string& k : s.Keys()) {
    if (!s.HasKey(k)) fuzz::Broken("a listed key is not there");
    std::string text = s.GetString(k, none);
    if (text != none) {
      all[k] = text;
      continue;
    }
    const int i = s.GetInt(k, 7);
    if (i != 7 || s.GetInt(k, 8) != 8) {
      all[k] = i;
      continue;
    }
    all[k] = s.GetFloat(k, -1.0f);
  }
  return all;
}

bool SameValues(const std::map<std::string, Seen>& a, const std::map<std::string, Seen>& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [k, v] : a) {
    auto it = b.find(k);
    if (it == b.end() || it->second.index() != v.index()) return false;
    // A float NaN compares unequal to itself; its kind is what must survive.
    if (const float* f = std::get_if<float>(&v); f && *f != *f) continue;
    if (it->second != v) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  const std::filesystem::path dir = fuzz::ScratchDir() / "store";
  fuzz::ClearDir(dir);
  const std::filesystem::path db = dir / engine::PrefsStore::kFileName;

  std::string_view rest = fuzz::Text(data, size);
  for (size_t part = 0; part < std::size(kSuffixes); ++part) {
    const size_t cut = rest.find(kSplit);
    const std::string_view bytes = rest.substr(0, cut);
    const bool present = part == 0 ? !(bytes.empty() && cut != std::string_view::npos) : !bytes.empty();
    if (present) fuzz::WriteFile(db.string() + std::string(kSuffixes[part]), bytes);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + kSplit.size());
  }

  std::map<std::string, Seen> seen;
  {
    auto store = engine::PrefsStore::Open(dir);
    // Only a reason outside the file's content may leave the game without a store, and a temp dir has none.
    if (!store) fuzz::Broken("no store from a writable data dir");
    seen = ReadAll(*store);
    store->SetInt(kProbeKey, 1);
    if (store->Pending() != 0) fuzz::Broken("a write to a fresh or valid store is pending");
    seen = ReadAll(*store);
  }
  auto again = engine::PrefsStore::Open(dir);
  if (!again) fuzz::Broken("no store on reopening");
  if (!again->MovedAsideTo().empty()) fuzz::Broken("the store written a moment ago was moved aside on reopening");
  if (!SameValues(seen, ReadAll(*again))) fuzz::Broken("a reopened store reads other values than were written");
  return 0;
}

/*
 * Builds the ad settings from layered configuration and lets values in the player's store override
 * them. ApplyFile checks one JSON file and takes it over whole or not at all, while ApplyStore
 * judges each stored key on its own. Both pass the fill value through ParseFill, so files and
 * store accept the same forms. Get applies the store on each call, so a changed key counts from
 * the next call.
 */
#include "game/services/ads/AdSettings.h"

#include <cmath>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/LayeredConfig.h"

using engine::PlayerPrefs;

bool AdSettings::ParseFill(const std::string& text, AdSettings& into) {
  if (text == "always") return into.fill = Fill::Always, true;
  if (text == "never") return into.fill = Fill::Never, true;
  char* end = nullptr;
  const double p = std::strtod(text.c_str(), &end);
  // The end check refuses trailing text such as "0.5x", and the negated range test also refuses
  // NaN, which fails both comparisons. `into` is still untouched at this point.
  if (text.empty() || end != text.c_str() + text.size() || !(p >= 0 && p <= 1)) return false;
  into.fill = Fill::Chance;
  into.fillChance = p;
  return true;
}

bool AdSettings::ApplyFile(const std::filesystem::path& file, AdSettings& into) {
  std::ifstream in(file);
  if (!in) return true;  // no file: nothing to change
  const std::string name = file.string();
  // Parsing without exceptions yields a discarded value on bad syntax, which the next check
  // catches.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    spdlog::error("{}: not a JSON object; the ad settings stay as they were", name);
    return false;
  }
  // Edits go to a copy that replaces `into` only if every key passed. Checking goes on after an
  // error, so one run reports all the bad keys.
  AdSettings next = into;
  bool ok = true;
  auto flag = [&](const char* key, bool& field) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (it->is_boolean()) field = it->get<bool>();
    else ok = false, spdlog::error("{}:/{}: expected true or false", name, key);
  };
  auto seconds = [&](const char* key, double& field) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 600) field = it->get<double>();
    else ok = false, spdlog::error("{}:/{}: expected seconds from 0 to 600", name, key);
  };
  if (auto it = doc.find("fill"); it != doc.end()) {
    // A number takes the text route with six decimals: 0.25 becomes "0.250000" and parses back to
    // 0.25, while 0.0000001 becomes a chance of 0.
    const bool good = it->is_string() ? ParseFill(it->get<std::string>(), next)
                      : it->is_number() ? ParseFill(std::to_string(it->get<double>()), next)
                                        : false;
    if (!good) ok = false, spdlog::error("{}:/fill: expected \"always\", \"never\" or a chance from 0 to 1", name);
  }
  if (auto it = doc.find("seed"); it != doc.end()) {
    // Negative numbers and numbers with a decimal point, even 7.0, are not unsigned in the
    // parser's eyes and are refused.
    if (it->is_number_unsigned() && it->get<uint64_t>() <= 0xFFFFFFFFu) next.seed = it->get<uint32_t>();
    else ok = false, spdlog::error("{}:/seed: expected a whole number from 0 to 4294967295", name);
  }
  seconds("loadLatency", next.loadLatency);
  flag("network", next.network);
  flag("consentRequired", next.consentRequired);
  seconds("interstitialCloseAfter", next.interstitialCloseAfter);
  seconds("rewardedSeconds", next.rewardedSeconds);
  flag("rewardOnClose", next.rewardOnClose);
  seconds("noticeSeconds", next.noticeSeconds);
  if (ok) into = next;
  return ok;
}

namespace {

// A key a script set as an int, a float or a text ("set AdsLatency 2" stores an int, "set AdsLatency 0.5" a float).
bool StoredNumber(const char* key, double& out) {
  if (!PlayerPrefs::HasKey(key)) return false;
  // NaN and the smallest int serve as defaults meaning "no value of this type", so a stored int 2
  // falls through the float read and is returned by the int read. `out` is written only on
  // success.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  if (float f = PlayerPrefs::GetFloat(key, nan); !std::isnan(f)) return out = f, true;
  constexpr int kAbsent = std::numeric_limits<int>::min();
  if (int i = PlayerPrefs::GetInt(key, kAbsent); i != kAbsent) return out = i, true;
  const std::string s = PlayerPrefs::GetString(key);
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size()) return false;
  return out = d, true;
}

void ApplyStore(AdSettings& s) {
  if (PlayerPrefs::HasKey(AdSettings::kFillKey)) {
    std::string text = PlayerPrefs::GetString(AdSettings::kFillKey);
    double chance = 0;
    // A chance stored as a number reads as empty text, so it is fetched as a number and turned
    // back into text: 0.5 becomes "0.500000".
    if (text.empty() && StoredNumber(AdSettings::kFillKey, chance)) text = std::to_string(chance);
    if (!AdSettings::ParseFill(text, s))
      spdlog::warn("store key {}: \"{}\" is no fill (\"always\", \"never\" or a chance); ignored", AdSettings::kFillKey, text);
  }
  double v = 0;
  // The fraction is cut off, so 7.9 seeds with 7. A negative seed or latency is ignored and the
  // configured value stays.
  if (StoredNumber(AdSettings::kSeedKey, v) && v >= 0) s.seed = uint32_t(v);
  if (StoredNumber(AdSettings::kLatencyKey, v) && v >= 0) s.loadLatency = v;
  if (StoredNumber(AdSettings::kNetworkKey, v)) s.network = v != 0;
  if (StoredNumber(AdSettings::kConsentRequiredKey, v)) s.consentRequired = v != 0;
  if (StoredNumber(AdSettings::kRewardOnCloseKey, v)) s.rewardOnClose = v != 0;
}

}  // namespace

AdSettings AdSettings::Get() {
  AdSettings now = LayeredConfig<AdSettings>();
  // Must come after the layered values: with a latency of 1 there and 0.5 in the store, the result
  // is 0.5.
  ApplyStore(now);
  return now;
}

/*
 * Reads service settings from JSON files into one struct, checking type and range key by key.
 * ApplyFile works on a copy and commits it only when the known keys present are all valid, so
 * files applied in turn override only the keys they name. Get hands out the settings that
 * LayeredConfig puts together.
 */
#include "game/services/ServiceSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "game/services/LayeredConfig.h"

bool ServiceSettings::ApplyFile(const std::filesystem::path& file, ServiceSettings& into) {
  std::ifstream in(file);
  if (!in) return true;  // no file: nothing to change
  const std::string name = file.string();
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    spdlog::error("{}: not a JSON object; the service settings stay as they were", name);
    return false;
  }
  // The checks below write to this copy. One bad key, say connectTimeout 0 beside a valid
  // countryHost, leaves the caller's settings untouched, yet the remaining keys are still checked
  // so that their errors are logged in the same pass.
  ServiceSettings next = into;
  bool ok = true;
  auto text = [&](const char* key, std::string& field) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (it->is_string()) field = it->get<std::string>();
    else ok = false, spdlog::error("{}:/{}: expected a text", name, key);
  };
  auto seconds = [&](const char* key, double& field) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    // Zero is refused and 600 accepted, because only the lower bound is strict.
    if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= 600) field = it->get<double>();
    else ok = false, spdlog::error("{}:/{}: expected seconds between 0 and 600", name, key);
  };
  text("countryHost", next.countryHost);
  text("countryKey", next.countryKey);
  text("ratingUrl", next.ratingUrl);
  text("analyticsCollector", next.analyticsCollector);
  seconds("analyticsUploadSeconds", next.analyticsUploadSeconds);
  // Checked apart from the other delays because 0 is allowed here and the limit is 60.
  if (auto it = doc.find("analyticsCheckSeconds"); it != doc.end()) {
    if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 60) next.analyticsCheckSeconds = it->get<double>();
    else ok = false, spdlog::error("{}:/analyticsCheckSeconds: expected seconds from 0 to 60", name);
  }
  if (auto it = doc.find("analyticsDependencyStatus"); it != doc.end()) {
    // The range is tested on 64 bits before the narrowing to int, so 4294967296 is refused and
    // cannot wrap to 0.
    if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 100)
      next.analyticsDependencyStatus = it->get<int>();
    else ok = false, spdlog::error("{}:/analyticsDependencyStatus: expected a status from 0 to 100", name);
  }
  if (auto it = doc.find("analyticsBatch"); it != doc.end()) {
    if (it->is_number_unsigned() && it->get<std::uint64_t>() >= 1 && it->get<std::uint64_t>() <= 1000)
      next.analyticsBatch = it->get<int>();
    else
      ok = false, spdlog::error("{}:/analyticsBatch: expected a whole number of events from 1 to 1000", name);
  }
  seconds("connectTimeout", next.connectTimeout);
  seconds("totalTimeout", next.totalTimeout);
  if (auto it = doc.find("maxAnswerBytes"); it != doc.end()) {
    // The limit is 16 << 20 = 16777216 bytes; negative and fractional numbers already fail the
    // unsigned test.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() >= 1 && it->get<std::uint64_t>() <= (16u << 20))
      next.maxAnswerBytes = it->get<std::size_t>();
    else
      ok = false, spdlog::error("{}:/maxAnswerBytes: expected a whole number of bytes from 1 to 16 MiB", name);
  }
  if (ok) into = next;
  return ok;
}

const ServiceSettings& ServiceSettings::Get() { return LayeredConfig<ServiceSettings>(); }

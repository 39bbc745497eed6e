#pragma once
// The player's country, looked up once per installation from an IP-geolocation service: sorted into a market
// tier for analytics and stored (without spaces) under "Country", where the ad managers read it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"

namespace engine::net {
struct HttpResponse;
}

/// The service's answer, filled by name from its JSON object.
struct Country {
  std::string country;
  int tierNum = 0;
};

/// The country an answer body names: its JSON object's text "country"; an empty name when the body is not JSON,
/// not an object, or holds no such text. tierNum is left for Locating to fill.
Country CountryFromAnswer(std::string_view body);

class Locating : public engine::Singleton<Locating> {
 public:
  std::vector<std::string> tier1, tier2, tier3;
  /// Retries started in this run of the app (all scenes).
  static inline int count = 0;
  /// The last name found, spaces removed.
  std::string _country;

  void Awake() override;
  /// Looks the country up at the first launches, until a lookup has succeeded.
  void Start() override;
  /// Starts a lookup whatever the stored flag says.
  void GetCountryData();

  /// 1 to 3 for a listed name (as the service spells it, spaces included), 4 for any other non-empty name.
  int TierOf(const std::string& name) const;
  /// The name stored under "Country" for a name the service gave.
  std::string StoredName(const std::string& name) const;

 private:
  engine::Routine DetectCountry();
  /// Stores and reports the country an answer names; false when the network failed (worth a retry).
  bool TakeAnswer(const engine::net::HttpResponse& r);
};

#pragma once
// Where the game's online services are and how long to wait for them. Shipped values in the assets'
// config/services.json; a services.json in the data dir overrides any of them, so a tester or a designer can
// point the game at another host without a build. A bad file is reported with its place and changes nothing.
#include <filesystem>
#include <string>

struct ServiceSettings {
  /// The IP-geolocation service; the lookup appends "/json/?fields=country" (and "&key=" with countryKey when
  /// set). Its free endpoint speaks plain HTTP only, which the game never sends off the machine, so the shipped
  /// host is the HTTPS one, which answers only with the studio's key.
  std::string countryHost = "https://pro.ip-api.com";
  /// The service's key: configuration, never logged (request addresses are logged without their query).
  std::string countryKey;
  /// The store page whose star rating WebHelper reads when its own `url` is empty; empty: none.
  std::string ratingUrl;
  /// Where analytics events are uploaded in batches (HTTPS); empty: they stay in the local log only.
  std::string analyticsCollector;
  /// Events per upload, and the most seconds an event waits for one.
  int analyticsBatch = 20;
  double analyticsUploadSeconds = 30.0;
  /// The analytics service's dependency check: how long it takes, and a status it reports instead of the real
  /// one when not 0 (a tester's way to see the game without analytics).
  double analyticsCheckSeconds = 0.2;
  int analyticsDependencyStatus = 0;
  double connectTimeout = 5.0;
  double totalTimeout = 10.0;
  /// The longest answer read from a service, in bytes.
  std::size_t maxAnswerBytes = 64 * 1024;

  static inline const char* kFileName = "services.json";

  /// The running engine's settings: the shipped file, then the data dir's (read again when either dir changes).
  static const ServiceSettings& Get();
  /// Applies the keys of one file over `into`; false (logged, file and key named) when the file is bad.
  static bool ApplyFile(const std::filesystem::path& file, ServiceSettings& into);
};

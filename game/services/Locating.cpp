/*
 * Asks a web service for the player's country, sorts the name into a tier and stores the result in
 * PlayerPrefs. Start launches DetectCountry until the FirstTimeCountryGet flag is set, while
 * GetCountryData launches it regardless. The coroutine sends the request, waits for the answer and
 * hands it to TakeAnswer, whose result decides between stopping and retrying. The tier lists
 * filled in Awake must be ready before an answer is handled.
 */
#include "game/services/Locating.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/EventLog.h"
#include "game/services/ServiceSettings.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(Locating, engine::Behaviour) {
  t.Field("tier1", &Locating::tier1);
  t.Field("tier2", &Locating::tier2);
  t.Field("tier3", &Locating::tier3);
  t.Field("_country", &Locating::_country);
  t.Method("GetCountryData", &Locating::GetCountryData);
}

namespace {

std::string WithoutSpaces(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// The match is exact, including case and spaces.
bool Listed(const std::vector<std::string>& set, const std::string& name) {
  return std::find(set.begin(), set.end(), name) != set.end();
}

// Transport failures are worth another try; an answer that came but is unusable is not.
bool NetworkError(engine::net::HttpError e) {
  using engine::net::HttpError;
  // Any other error goes on to TakeAnswer's check for a country and ends the lookup there.
  return e == HttpError::Refused || e == HttpError::Timeout || e == HttpError::Network;
}

engine::net::HttpRequest CountryRequest() {
  const ServiceSettings& settings = ServiceSettings::Get();
  engine::net::HttpRequest request;
  // The query asks for the country field alone, the one CountryFromAnswer reads.
  request.url = settings.countryHost + "/json/?fields=country";
  // A key is letters and digits; anything else could change the address, so it is refused.
  if (!settings.countryKey.empty()) {
    if (settings.countryKey.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") ==
        std::string::npos)
      request.url += "&key=" + settings.countryKey;
    else
      spdlog::error("services.json: countryKey holds characters a key never has; it is not sent");
  }
  request.connectTimeout = settings.connectTimeout;
  request.totalTimeout = settings.totalTimeout;
  request.maxBytes = settings.maxAnswerBytes;
  return request;
}

}  // namespace

// TierOf and StoredName both compare against these lists, so an edit here changes the reported
// tier and can change the stored spelling too.
void Locating::Awake() {
  tier1 = {"Australia", "Austria", "Belgium", "Canada", "Denmark", "Finland", "France", "Germany", "Ireland",
           "Italy", "Luxembourg", "Netherlands", "New Zealand", "Norway", "Spain", "Sweden", "Switzerland",
           "United Kingdom", "United States"};
  tier2 = {"Andorra", "Argentina", "Bahamas", "Belarus", "Bolivia", "Bosnia and Herzegovina", "Brazil", "Brunei",
           "Bulgaria", "Chile", "China", "Colombia", "Costa Rica", "Croatia", "Cyprus", "Czech Republic",
           "Dominican Republic", "Ecuador", "Egypt", "Estonia", "Fiji", "Greece", "Guyana", "Hong Kong", "Hungary",
           "Iceland", "Indonesia", "Israel", "Japan", "Kazakhstan", "Latvia", "Lithuania", "Macao", "Malaysia",
           "Malta", "Mexico", "Montenegro", "Morocco", "Nepal", "Oman", "Panama", "Paraguay", "Peru",
           "Philippines", "Poland", "Portugal", "Puerto Rico", "Qatar", "South Korea", "Romania", "Russia",
           "Saudi Arabia", "Serbia", "Singapore", "Slovakia", "Slovenia", "South Africa", "Thailand", "Turkey",
           "Ukraine", "United Arab Emirates", "Uruguay", "Vanuatu"};
  tier3 = {"Albania", "Algeria", "Angola", "Armenia", "Azerbaijan", "Bahrain", "Bangladesh", "Barbados", "Belize",
           "Benin", "Botswana", "Burkina Faso", "Burundi", "Cambodia", "Cameroon", "Cape Verde", "Chad", "Comoros",
           "Congo", "El Salvador", "Ethiopia", "Gabon", "Georgia", "Guatemala", "Guinea", "Haiti", "Honduras",
           "India", "Iraq", "Jamaica", "Jordan", "Kenya", "Kuwait", "Kyrgyzstan", "Laos", "Lebanon", "Lesotho",
           "Macedonia", "Madagascar", "Mali", "Mauritania", "Mauritius", "Moldova", "Mongolia", "Mozambique",
           "Namibia", "Nicaragua", "Niger", "Nigeria", "Pakistan", "Senegal", "Sri Lanka", "Suriname", "Swaziland",
           "Tajikistan", "Tanzania", "Togo", "Trinidad and Tobago", "Tunisia", "Turkmenistan", "Uganda",
           "Uzbekistan", "Vietnam", "Zambia"};
}

void Locating::Start() {
  if (PlayerPrefs::GetInt("FirstTimeCountryGet", 0) != 1) StartCoroutine(DetectCountry());
}

void Locating::GetCountryData() { StartCoroutine(DetectCountry()); }

// Lists are searched in order, so a name placed in two of them would get the lower tier number.
int Locating::TierOf(const std::string& name) const {
  if (Listed(tier1, name)) return 1;
  if (Listed(tier2, name)) return 2;
  if (Listed(tier3, name)) return 3;
  return 4;
}

// Listed names lose their spaces, "New Zealand" becoming "NewZealand". An unlisted name does too,
// unless the result would equal a listed name without its spaces.
std::string Locating::StoredName(const std::string& name) const {
  std::string stored = WithoutSpaces(name);
  // A name outside the lists must never read as a listed country once its spaces are gone ("Rus sia" would
  // switch the ad network as "Russia" does): such a name keeps its spaces.
  if (TierOf(name) == 4)
    for (const auto* set : {&tier1, &tier2, &tier3})
      for (const std::string& listed : *set)
        if (WithoutSpaces(listed) == stored) return name;
  return stored;
}

Country CountryFromAnswer(std::string_view body) {
  Country found;
  // With exceptions turned off, a malformed body gives a discarded value, which is not an object,
  // and so the country stays empty.
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_object()) {
    auto it = doc.find("country");
    if (it != doc.end() && it->is_string()) found.country = it->get<std::string>();
  }
  return found;
}

// The result tells DetectCountry whether to stop. True covers both a stored country and an answer
// that holds none.
bool Locating::TakeAnswer(const engine::net::HttpResponse& r) {
  if (NetworkError(r.error)) {
    spdlog::info("country lookup: {} ({})", engine::net::ToString(r.error), r.message);
    return false;
  }
  Country found = r.ok() ? CountryFromAnswer(r.body) : Country{};
  if (found.country.empty()) {
    spdlog::info("country lookup: the answer (status {}) holds no country", r.status);
    // The flag stays unset on this path, so a later Start looks the country up again.
    return true;
  }
  // The tier is taken from the name as received, because the lists keep their spaces: "NewZealand"
  // would fall to tier 4.
  found.tierNum = TierOf(found.country);
  _country = StoredName(found.country);
  PlayerPrefs::SetString("Country", _country);
  // For "New Zealand" the two events are "B_C_T1" and "B_C_T1_NewZealand".
  const std::string tier = "B_C_T" + std::to_string(found.tierNum);
  EventLog::AppendBare(tier);
  EventLog::AppendBare(tier + "_" + _country);
  PlayerPrefs::SetInt("FirstTimeCountryGet", 1);
  return true;
}

engine::Routine Locating::DetectCountry() {
  // The object can be destroyed while the routine is suspended, so self is checked again after the
  // waits before members are used.
  engine::Ref<Locating> self(this);
  auto answer = std::make_shared<std::optional<engine::net::HttpResponse>>();
  for (;;) {
    co_await engine::WaitForSeconds(1.0f);
    engine::net::HttpClient* http = engine::net::Http();
    if (!self || !http) co_return;
    // Drops the failed answer of the previous round; otherwise the wait below would end at once on
    // the old value.
    answer->reset();
    // The answer lands in shared state, so a routine that ends with its scene leaves nothing dangling.
    http->Send(CountryRequest(), [answer](const engine::net::HttpResponse& r) { *answer = r; });
    // The raw pointer stays valid because the routine itself holds the shared answer while it
    // waits.
    co_await engine::WaitUntil([slot = answer.get()] { return slot->has_value(); });
    if (!self || self->TakeAnswer(**answer)) co_return;
    // count is shared by all lookups of the run. Starting from 0, failures raise it to 1 and then
    // 2, and the third failure ends the routine, which makes three attempts. A later lookup that
    // starts with count at 2 gets a single attempt.
    if (count > 1) co_return;
    // Together with the one-second wait at the top of the loop, a retry is sent about 2.2 seconds
    // after the failure.
    co_await engine::WaitForSeconds(1.2f);
    ++count;
  }
}

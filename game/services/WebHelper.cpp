/*
 * Downloads a web page and cuts a star rating out of its text. Start and Func both launch the same
 * coroutine, which sends the request, waits for the answer across frames and stores the body in
 * Test. ReadRating then works on Test alone, and the page goes to disk only when a rating was
 * found.
 */
#include "game/services/WebHelper.h"

#include <fstream>
#include <memory>
#include <optional>

#include "engine/net/Http.h"
#include "game/services/ServiceSettings.h"

GAPCAR_REFLECT(WebHelper, engine::Behaviour) {
  t.Field("Test", &WebHelper::Test);
  t.Field("RatingText", &WebHelper::RatingText);
  t.Field("url", &WebHelper::url);
  t.Field("lines", &WebHelper::lines);
  t.Field("spaces", &WebHelper::spaces);
  t.Field("Rating", &WebHelper::Rating);
  t.Method("Func", &WebHelper::Func);
}

namespace {

// `at` must not be empty, or the search would match in place and never advance. Adjacent
// separators give empty pieces.
std::vector<std::string> Split(const std::string& text, const std::string& at) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t hit; (hit = text.find(at, from)) != std::string::npos; from = hit + at.size())
    out.push_back(text.substr(from, hit - from));
  out.push_back(text.substr(from));
  return out;
}

}  // namespace

void WebHelper::Start() { StartCoroutine(FuncRoutine()); }

void WebHelper::Func() { StartCoroutine(FuncRoutine()); }

// The last chunk holding the phrase wins. From `" aria-label="Rated 4.5 stars out of five stars`
// the split at spaces gives `"`, `aria-label="Rated` and `4.5`, so index 2 is the number. On
// false, Rating keeps its former value.
bool WebHelper::ReadRating() {
  lines = Split(Test, kMarker);
  RatingText.clear();
  for (const std::string& chunk : lines)
    if (chunk.find(kPhrase) != std::string::npos) RatingText = chunk;
  if (RatingText.empty()) return false;
  spaces = Split(RatingText, " ");
  if (spaces.size() < 3) return false;
  Rating = spaces[2];
  return true;
}

engine::Routine WebHelper::FuncRoutine() {
  engine::Ref<WebHelper> self(this);
  const ServiceSettings& settings = ServiceSettings::Get();
  const std::string page = url.empty() ? settings.ratingUrl : url;
  engine::net::HttpClient* http = engine::net::Http();
  if (page.empty() || !http) co_return;
  engine::net::HttpRequest request;
  request.url = page;
  request.connectTimeout = settings.connectTimeout;
  request.totalTimeout = settings.totalTimeout;
  request.maxBytes = 4 << 20;  // a store page, scripts and all
  // Shared by the coroutine and the callback, so the raw pointer polled below stays valid while
  // the coroutine waits.
  auto answer = std::make_shared<std::optional<engine::net::HttpResponse>>();
  http->Send(std::move(request), [answer](const engine::net::HttpResponse& r) { *answer = r; });
  co_await engine::WaitUntil([slot = answer.get()] { return slot->has_value(); });
  // The component may have been destroyed during the wait, so this check must come before any
  // member is touched.
  if (!self) co_return;
  const engine::net::HttpResponse& r = **answer;
  if (!r.ok()) {
    spdlog::info("store page {}: {} (status {})", page.substr(0, 200), engine::net::ToString(r.error), r.status);
    co_return;
  }
  Test = r.body;
  if (!ReadRating()) co_return;
  // Kept inside the data dir: the working directory may be anywhere (or read-only) on a player's machine.
  engine::Engine* e = engine::Engine::Current();
  if (!e || e->dataDir().empty()) co_return;
  const std::filesystem::path file = e->dataDir() / kPageFile;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << Test;
  if (!out) spdlog::warn("{}: the store page could not be written", file.string());
}

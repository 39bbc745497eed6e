#pragma once
// Sends the local analytics log to the collector in batches, when one is configured (ServiceSettings): what has
// been sent is remembered by its byte offset in the data dir, so a batch that fails is sent again later and a
// sent one never twice. The log holds only event names and their one value: nothing about the player.
#include <string>
#include <vector>

#include "engine/core/Core.h"

class AnalyticsUploader : public engine::Singleton<AnalyticsUploader> {
 public:
  static inline const char* kSentFile = "analytics.sent";

  /// Keeps the first uploader across scene loads.
  void Start() override;
  void Update() override;

  /// The byte offset of the log already sent (0 when nothing was).
  static std::uintmax_t SentOffset();

 private:
  void Send(std::vector<std::string> lines, std::uintmax_t end);
  bool m_inFlight = false;
  float m_nextCheck = 0;
  float m_lastSent = 0;
  float m_retryAt = 0;
  float m_backoff = 0;
};

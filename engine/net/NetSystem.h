#pragma once
/// The engine's network module: one HTTP client per engine, whose answers are handed to the game in the Input
/// phase of a frame.
#include "engine/core/EngineSystem.h"
#include "engine/net/Http.h"

namespace engine::net {

class NetSystem : public EngineSystem {
 public:
  explicit NetSystem(Engine&) {}
  void Run(FramePhase phase) override {
    if (phase == FramePhase::Input) m_client.Deliver();
  }
  HttpClient& client() { return m_client; }

 private:
  HttpClient m_client;
};

}  // namespace engine::net

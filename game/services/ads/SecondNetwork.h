#pragma once
// The second ad network as the game sees it: initialise with a game id and a listener, load and show placements
// by name with listeners, and a banner with its position. Served by AdProvider like the main network; callbacks
// run on the main thread.
#include <functional>
#include <string>

namespace ads::second {

enum class ShowCompletionState { Completed, Skipped, Unknown };
enum class BannerPosition { TopCenter, BottomCenter };

struct InitListener {
  std::function<void()> complete;
  std::function<void(const std::string& error, const std::string& message)> failed;
};
struct LoadListener {
  std::function<void(const std::string& placement)> loaded;
  std::function<void(const std::string& placement, const std::string& error, const std::string& message)> failed;
};
struct ShowListener {
  std::function<void(const std::string& placement)> started;
  std::function<void(const std::string& placement)> clicked;
  std::function<void(const std::string& placement, ShowCompletionState state)> completed;
  std::function<void(const std::string& placement, const std::string& error, const std::string& message)> failed;
};
struct BannerLoadOptions {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> error;
};
struct BannerShowOptions {
  std::function<void()> clicked, hidden, shown;
};

struct Advertisement {
  static bool isInitialized();
  static bool isSupported() { return true; }
  /// Answers after the latency: complete with a network, failed without one.
  static void Initialize(const std::string& gameId, bool testMode, InitListener listener);
  static void Load(const std::string& placement, LoadListener listener);
  /// A placement that is not loaded fails to show ("NOT_READY").
  static void Show(const std::string& placement, ShowListener listener);

  struct Banner {
    static void SetPosition(BannerPosition p);
    static void Load(const std::string& placement, BannerLoadOptions options);
    static void Show(const std::string& placement, BannerShowOptions options);
    static void Hide(bool destroy);
    static bool isLoaded();
  };
};

}  // namespace ads::second

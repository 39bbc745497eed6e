#pragma once
// Reads the game's star rating off its store page (a page address from content or the service settings). The
// page is kept in the data dir for a look afterwards; nothing in the game depends on the result.
#include <string>
#include <vector>

#include "engine/core/Core.h"

class WebHelper : public engine::Behaviour {
 public:
  std::string Test;        ///< the downloaded page
  std::string RatingText;  ///< the chunk that holds the rating
  std::string url;
  std::vector<std::string> lines;
  std::vector<std::string> spaces;
  std::string Rating;

  /// Where the page is written, under the data dir.
  static inline const char* kPageFile = "Temp/TempFile.txt";
  static inline const char* kMarker = "TT9eCd";
  static inline const char* kPhrase = " out of five star";

  void Start() override;
  void Func();
  /// Fills lines, RatingText, spaces and Rating from Test; false when the page holds no rating.
  bool ReadRating();

 private:
  engine::Routine FuncRoutine();
};

#pragma once
// The tyre pop-up: one button per tyre size the level offers, each with a quota of tyres for this attempt.
// A press adds one tyre of that size (in the level's design) at the car's first free slot.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/core/Enums.h"

namespace engine {
class Button;
class Text;
class Image;
}  // namespace engine

class Tyre;

class TyrePopUp : public engine::MonoBehaviour {
 public:
  /// Per button: tyres of that size the level offers in this attempt.
  std::vector<int32_t> TyreLimits;
  /// Per button: tyres of that size added.
  std::vector<int32_t> TyreCounter;
  /// Per button: the remaining count shown.
  std::vector<engine::Ref<engine::Text>> DotsText;
  /// Per tyre size (by tyreEnumSize): x and y scale of the tyre picture.
  std::vector<engine::Vec2> Sizes;
  /// The tyre buttons; a button's object name is also the prefix of its stored count.
  std::vector<engine::Ref<engine::GameObject>> DesignObjs;
  std::vector<engine::Ref<engine::Image>> DesignImgs;
  std::vector<engine::Ref<engine::Button>> DesignBtns;
  /// Per button: the tyretype value its press adds.
  std::vector<int32_t> TyreTypesIndexes;
  int32_t HowMany = 0;
  std::vector<tyreEnumDesign> TyreEnumDesigns;
  std::vector<tyreEnumSize> TyreEnumSizes;
  /// False: the next press only arms the pop-up.
  bool OnetimeClick = false;

  void Awake() override;

  /// Click handler of every tyre button, with the button itself.
  void TyreAdder(engine::Button* CallerBtn);
  /// Content binding of TyreAdder: content calls pass the pressed button's object name.
  void TyreAdderNamed(std::string callerName);
  /// The player deleted a tyre of size TES (TED is not used).
  void TyreRemoved(tyreEnumSize TES, tyreEnumDesign TED);
  /// A checkpoint unlocked the tyre style TT: raise that size's quota or add a new size.
  void CheckPointHandler(tyreTypes2 TT);
  /// Shows button `index` while its quota is not used up.
  void LimitChecker(int index);
  /// Gives a tyre restored from the store the size and design of tyre kind `index`.
  void Converter(int index, Tyre* T);
  /// Removes the pop-up's stored keys.
  void PrefsDeleter();

  void TyreAdded(int index);
  void TyreLimitSetterStarter();
  void IndexCalculator();
  void Starter();
  void TyreEnumSetters();
  void Setter();
  void StarterCaller();
  void DotChecker();
  engine::Routine TyreAddButtonsAdder(engine::Ref<engine::Button> CallerBtn);

 private:
  void ShowDesign(int i, const tyreTypes2& e);
  int IndexOf(const engine::Button* b) const;
};

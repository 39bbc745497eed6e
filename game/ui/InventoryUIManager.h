#pragma once
// The skins inventory: three categories (tyre, body, weight) of item buttons. A press applies the design at once
// to every part of that kind on the car, marks the item selected, remembers the choice in the store and updates
// the design icons on the HUD's part buttons. Locked items (lock key 1) show their cover and do not react.
//
// Each item is an object with a button; its child 1 is the chosen-before marker, child 2 the selected marker and
// child 4 the lock cover. The component's object starts inactive and is activated when a level starts; its
// handlers are added each time it is enabled (enabled twice, a press applies the same choice twice).
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class AudioSource;
class Text;
}

/// One category of the inventory: its item buttons are the children of `categoryParent`, in order.
struct InventoryCategory {
  engine::Ref<engine::GameObject> categoryParent;
};

template <>
struct engine::FieldCodec<InventoryCategory> {
  static std::string Name() { return "InventoryCategory"; }
  static bool Read(InventoryCategory& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const InventoryCategory& v);
};

/// The argument of an item press: the item's place in its category (from 1) and the category's name.
struct Params {
  int _indexNo = 0;
  std::string _cType;
};

class InventoryUIManager : public engine::Singleton<InventoryUIManager> {
 public:
  /// Child places inside an item.
  static constexpr int kChosenBefore = 1, kSelected = 2, kLock = 4;

  /// The categories in the order tyre, body, weight.
  std::vector<InventoryCategory> category;
  std::vector<std::string> categoryNames{"tyre", "body", "weight"};
  /// The panel that opens and closes.
  engine::Ref<engine::GameObject> inventoryObject;
  /// Shown instead of closing when the chosen tyre does not suit the level.
  engine::Ref<engine::GameObject> tyreAlert;
  /// The chosen tyre does not suit the level; set by the scene.
  bool WrongTyreSelected = false;
  /// Played by the checkpoint, the key and the breakable props.
  engine::Ref<engine::AudioSource> checkPointSound;
  engine::Ref<engine::AudioSource> keyCollectSound;
  engine::Ref<engine::AudioSource> mirrorBreakSound;
  engine::Ref<engine::AudioSource> tissueBreakSound;
  /// The box that tells, for a moment, how a tapped locked skin is won; its label.
  engine::Ref<engine::GameObject> lockHint;
  engine::Ref<engine::Text> lockHintLabel;
  /// Seconds the hint stays up.
  float lockHintSeconds = 2.5f;

  void OnEnable() override;

  /// The HUD's inventory button: opens the panel when it is closed, closes it otherwise.
  void OpenInventory();
  /// The panel's close control; with a wrong tyre chosen the alert shows and the panel stays.
  void ToggleInventory();
  void ButtonPressedFunc(Params p);
  /// Every tyre on the car shows kind `indexNo`; the choice is stored and marked.
  void TyreSetterFunc(int indexNo);
  void SelectedSpriteActive(engine::GameObject* parentObject, int indexNo);
  void DesiredSpriteActive(engine::GameObject* parentObject);
  /// Show each category's lock covers from the stored lock keys (1 = locked).
  void SetTyresLock();
  void SetBodyLock();
  void SetWeightLock();
  /// Called by name 0.2 s after a tyre's kind changes: remembers the kind unless it is a wrong one.
  void PrevTyreIndexer();
  /// The tyre alert's button: puts the previous tyre back.
  void AlertNextBtn();
  void TyreSetterInvoke();
  void Shop_EnteredEventCaller();
  void Shop_ExitEventCaller();
  /// Adds a press handler to every item button of every category, and to every lock cover.
  void AssignFuncToBtn();
  /// A tap on a locked item's cover: shows how that skin is won.
  void LockedItemPressed(Params p);
  void HideLockHint();
  /// "Win it in the gift chest of level 8", or that no gift offers it.
  static std::string HowToWin(const Params& p);
  engine::Routine PrevTyreIndexStarter();

 private:
  void SetLock(size_t categoryIndex, const std::vector<std::string>& keys);
  /// Markers when the panel opens: selected on the car's current design, chosen-before on the stored choice.
  void ShowMarkers();
  void SwitchPanel();
};

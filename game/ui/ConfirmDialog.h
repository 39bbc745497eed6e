#pragma once
// A yes-or-no question over a screen: a control opens it, its answer buttons close it. What a yes does is bound
// in content on the yes button, before its Close, so nothing happens until the player has answered.
#include "engine/core/Core.h"

class ConfirmDialog : public engine::MonoBehaviour {
 public:
  /// The question with its answer buttons and the shade that keeps touches off the screen below; hidden until
  /// asked.
  engine::Ref<engine::GameObject> panel;

  void Open();
  void Close();
  bool isOpen() const;

  void Awake() override;
};

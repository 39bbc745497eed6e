/*
 * Registers the scene references of the tyre-removal tutorial for reflection and answers whether
 * its completion key is set.
 */
#include "game/tutorial/TutorialForTyreRemove.h"

#include "engine/ui/Image.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/tutorial/TutorialKit.h"
#include "game/ui/ButtonGlowEffect.h"

// Tweener stays unregistered, because it is a running animation and not a stored setting.
GAPCAR_REFLECT(TutorialForTyreRemove, engine::Behaviour) {
  t.Field("Hand", &TutorialForTyreRemove::Hand);
  t.Field("Target1", &TutorialForTyreRemove::Target1);
  t.Field("Target2", &TutorialForTyreRemove::Target2);
  t.Field("Target3", &TutorialForTyreRemove::Target3);
  t.Field("PlatformButton", &TutorialForTyreRemove::PlatformButton);
  t.Field("TyreButton", &TutorialForTyreRemove::TyreButton);
  t.Field("swipeTireAtLast1", &TutorialForTyreRemove::swipeTireAtLast1);
  t.Field("index1", &TutorialForTyreRemove::index1);
}

// The key is read anew on each call, so a change shows at once.
bool TutorialForTyreRemove::isTutorialComplete() const { return tutorial::IsComplete(tutorial_keys::kTyreRemove); }

#include "game/ui/ConfirmDialog.h"

#include "game/ui/ShowRef.h"

GAPCAR_REFLECT(ConfirmDialog, engine::Behaviour) {
  t.Field("panel", &ConfirmDialog::panel);
  t.Method("Open", &ConfirmDialog::Open);
  t.Method("Close", &ConfirmDialog::Close);
}

// Each screen starts without a question on it, whatever the content left showing.
void ConfirmDialog::Awake() { Close(); }

void ConfirmDialog::Open() { SetObjectActive(panel, true); }

void ConfirmDialog::Close() { SetObjectActive(panel, false); }

bool ConfirmDialog::isOpen() const { return panel && panel->activeInHierarchy(); }

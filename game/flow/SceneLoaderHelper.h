#pragma once
// A course trigger that starts the optional background load of the play scene when the car's first tyre
// reaches it.
#include "engine/core/Core.h"

class SceneLoaderHelper : public engine::MonoBehaviour {
 public:
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  bool Once = false;
};

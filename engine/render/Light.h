#pragma once
/// The sun and the look of the world around it: a directional Light with soft shadows, and the scene's
/// RenderSettings (ambient light, sky gradient, fog).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A directional light shining along its transform's forward axis.
class Light : public Behaviour {
 public:
  enum class Type { Directional = 0 };
  enum class Shadows { None = 0, Hard = 1, Soft = 2 };

  Type type = Type::Directional;
  Color color = Color::Hex(0xfff4e0);
  float intensity = 1.0f;
  Shadows shadows = Shadows::Soft;
  /// 0 leaves shadows invisible, 1 fully dark (ambient light only).
  float shadowStrength = 0.75f;
  /// How far from the camera shadows are drawn, in world units.
  float shadowDistance = 40.0f;
  /// Depth bias against shadow acne, in shadow-map texels.
  float shadowBias = 1.0f;
  float shadowNormalBias = 0.6f;

  Vec3 direction() const;
  /// The brightest enabled light, or nullptr.
  static Light* Main();

  void OnEnable() override;
  void OnDisable() override;
  int worldSlot = -1;
};

/// The scene's ambient light, sky and fog. Put one on any object of a scene; with none, defaults apply.
class RenderSettings : public Behaviour {
 public:
  /// Ambient light from above, from the horizon and from below (a three-colour gradient on the normal).
  Color ambientSkyColor = Color::Hex(0xbcd8f2);
  Color ambientEquatorColor = Color::Hex(0xd9d4cc);
  Color ambientGroundColor = Color::Hex(0x8d8578);
  float ambientIntensity = 1.0f;
  /// Sky gradient drawn behind everything by cameras that clear to the skybox.
  Color skyTopColor = Color::Hex(0x5aa8e6);
  Color skyHorizonColor = Color::Hex(0xd6ecfa);
  Color skyBottomColor = Color::Hex(0xeaf4fb);
  /// A soft glow around the sun's direction in the sky (0 for none).
  float sunGlow = 0.35f;
  bool fog = true;
  Color fogColor = Color::Hex(0xd6ecfa);
  float fogStartDistance = 25.0f;
  float fogEndDistance = 90.0f;

  /// The first enabled settings of the loaded scenes, or nullptr (callers use the defaults).
  static RenderSettings* Active();
  /// The values in force (the active settings or the defaults).
  static const RenderSettings& Current();

  void OnEnable() override;
  void OnDisable() override;
  int worldSlot = -1;
};

}  // namespace engine

#pragma once
/// Tween shortcuts on transforms. Each tween has the transform as its target: DOKill(transform) or
/// DOTween::Kill(transform) stops it, and it ends quietly when the transform's object is destroyed.
/// A null transform gives an empty handle (and a log line).
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;
class Object;

Tween DOMove(Transform* t, Vec3 to, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float to, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float to, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float to, float duration, bool snapping = false);
Tween DOLocalMove(Transform* t, Vec3 to, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float to, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float to, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float to, float duration, bool snapping = false);

/// World rotation to Euler angles (degrees).
Tween DORotate(Transform* t, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, Quat to, float duration);
Tween DOLocalRotateQuaternion(Transform* t, Quat to, float duration);

/// Local scale.
Tween DOScale(Transform* t, Vec3 to, float duration);
Tween DOScale(Transform* t, float to, float duration);
Tween DOScaleX(Transform* t, float to, float duration);
Tween DOScaleY(Transform* t, float to, float duration);
Tween DOScaleZ(Transform* t, float to, float duration);

/// Punches (see DOTween::Punch): local position, local scale, local rotation (Euler offsets in degrees).
Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f,
                      bool snapping = false);
Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchRotation(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

/// Shakes (see DOTween::Shake) of the local position, local rotation (degrees) and local scale.
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);

/// Moves along a path from the current position through `waypoints` (world space; DOLocalPath: the parent's
/// space) at an even speed. With SetRelative the waypoints are offsets from the start. `orientToPath` turns the
/// object to face along the path.
Tween DOPath(Transform* t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
             bool orientToPath = false);
Tween DOLocalPath(Transform* t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
                  bool orientToPath = false);

/// Control of every root tween whose target is `target`; each returns how many it acted on.
int DOKill(const Object* target, bool complete = false);
int DOComplete(const Object* target);
int DOPause(const Object* target);
int DOPlay(const Object* target);
int DORestart(const Object* target);

}  // namespace engine

// Where a scene object takes a click: a point of the picture at which the
// scene's own hit test finds it, for the tests that click scene objects.
#pragma once

#include <optional>

#include "gamedata/scene/zandric_scene.h"
#include "play/layer/zandric_layer.h"

// The object's middle when it is solid there, else its first such pixel by
// rows; none when no pixel of its rectangle finds it.
inline std::optional<POINT> ClickPointOn(CGameZandricLayer& layer, const CGameBaseObject& object) {
  const RECT& r = object.rect_;
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  if (layer.scene()->FindObjectAt(layer, kAnyObjectKind, middle.x, middle.y) == &object) return middle;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (layer.scene()->FindObjectAt(layer, kAnyObjectKind, x, y) == &object) return POINT{x, y};
    }
  }
  return std::nullopt;
}

// The transforms of a layer file's groups and static items.
#pragma once

#include "runtime/core/matrix.h"

class CSMLayerItemStock;

// A group's transform: scaled and rotated about the pivot when it is scaled
// or rotated at all, then moved to (x, y).
void BuildGroupMatrix(CSMMatrix3& transform, int pivot_x, int pivot_y, int x, int y, float x_scale,
                      float y_scale, float rotation_degrees);
// A static item's transform from its position, scales and rotation, about
// the pivot its kind gives: 1 the centre of its box (images, left-aligned
// texts), 2 the centre of the box that ends at its position (right-aligned
// texts), anything else its position.
void BuildItemMatrix(int pivot_kind, CSMLayerItemStock& item);

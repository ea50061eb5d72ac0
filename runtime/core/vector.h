// CSMVector2: the saved 2D point of the engine, two 32-bit floats.
#pragma once

#include "runtime/core/archive.h"

class CSMVector2 : public CSMSerializable {
 public:
  CSMVector2() = default;
  CSMVector2(float x_value, float y_value) : x(x_value), y(y_value) {}

  // x then y, each as its bit pattern through SerializeInt32.
  void Serialize(CSMArchive& archive) override;

  float x = 0.0f;
  float y = 0.0f;
};

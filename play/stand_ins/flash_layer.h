// Stand-in for the play screen's flash layer (the white flash of a scene
// script), until the real one takes its place.
#pragma once

#include "ui/layers/layer.h"

class CFlashLayer : public CSMLayer {
 public:
  CFlashLayer() = default;
};

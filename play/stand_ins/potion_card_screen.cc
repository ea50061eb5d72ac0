#include "play/stand_ins/potion_card_screen.h"

#include "play/layer/zandric_layer.h"
#include "ui/layers/layer.h"

namespace {

// The card: a parchment panel in the middle of the picture; a click
// anywhere closes it through its owner.
class CStandInCardLayer : public CSMLayer {
 public:
  explicit CStandInCardLayer(CPotionCardScreen& screen) : screen_(screen) {}
  void OnStart() override { RegisterMouse(); }
  void OnDraw() override {
    FillRectAlpha(RECT{312, 184, 712, 584}, 255, 0x7FC8E8);
    drawn_bounds_ = RECT{0, 0, 1024, 768};
  }
  bool OnLButtonDown(uint32_t, int, int) override {
    if (screen_.owner_ != nullptr) screen_.owner_->OnPotionCardClosed(screen_.potion_, true);
    return true;
  }

 private:
  CPotionCardScreen& screen_;
};

}  // namespace

void CPotionCardScreen::CreateLayers() {
  auto* card = new CStandInCardLayer(*this);
  card->AttachTo(manager_, 0, 0, this, nullptr);
  layers_.push_back(card);
}

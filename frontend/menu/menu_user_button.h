// CMenuUserButton: the main menu's player button. It greets the current
// player by name ("STRING_WELCOME_PLAYER" with the name in place of its
// "%s"), with its label below; hovered or pressed it lights its picture,
// centred behind the greeting, from a vertical strip of states. A click
// opens the player list.
#pragma once

#include "runtime/core/string.h"
#include "ui/widgets/button.h"

class CSMImageText;

// The greeting keeps this far from either side of the button's picture (the
// plaque's frame).
inline constexpr int kGreetingMargin = 16;

class CMenuUserButton : public CSMButtonLayer {
 public:
  CMenuUserButton(int image_id, int state_count, int orientation, const char* welcome_format);

  // Every state writes the greeting at the button's origin, then the label;
  // hovered and pressed draw the state's picture behind them.
  void DrawNormal() override;
  void DrawHover() override;
  void DrawPressed() override;
  void DrawDisabled() override;

  // The greeting for this name; a name too long for the plaque is cut with
  // an ellipsis.
  void SetPlayerName(const CSMString& name);

  CSMString welcome_text_;
  CSMString welcome_format_;
  CSMImageText* font_ = nullptr;  // the renderer's
  int picture_x_ = 0;             // the picture's offset from the origin
  int picture_y_ = 0;

 private:
  void DrawWelcome();
  void DrawPicture(int cell);
};

// CSMScreen: the base class of every screen and dialog of the game. It owns
// its top-level layers and draws them in order, fades in and out as a whole
// and dims itself while another screen is above it (the screen manager runs
// both), keeps the keyboard focus chain of its text entries, and hears every
// button command of its layers first.
#pragma once

#include <vector>

#include "platform/rect.h"
#include "runtime/screen/screen_base.h"
#include "runtime/core/string.h"
#include "runtime/core/walk_list.h"

class CSMLayer;
class CSMTextEntryLayer;

class CSMScreen : public CSMScreenBase {
 public:
  CSMScreen();
  ~CSMScreen() override;

  // ---- Hooks (empty or false in the base) -----------------------------------

  // value2 can carry a text pointer (a text entry's text).
  virtual void OnNotify(int source_id, int event, int value1, intptr_t value2, int param);
  virtual void OnAppActivate(bool active);
  virtual bool OnCommand(int command_id);
  virtual bool OnDoubleClickCommand(int command_id);
  // Enter was typed in one of the screen's text entries.
  virtual void OnReturnKey();

  // ---- Operations -------------------------------------------------------------

  void DeleteLayers();
  // The last added is asked first.
  void AddCommandListener(CSMLayer* layer);
  void RemoveCommandListener(CSMLayer* layer);
  void StartLayers(int time) override;
  void Draw() override;
  void GetLayersBounds(RECT& out) const;
  void NotifyAppActivate(bool active) override;
  void FocusNextTextEntry() override;
  void FocusPreviousTextEntry() override;
  void SetFocusedTextEntry(CSMTextEntryLayer* entry);
  // Appends a text entry to the focus chain; the first one gets the focus.
  void AddTextEntry(CSMTextEntryLayer* entry);
  // Takes a text entry that goes out of the chain; when it had the focus,
  // no entry has it.
  void RemoveTextEntry(CSMTextEntryLayer* entry);
  bool PropagateCommand(int command_id);
  bool PropagateDoubleClickCommand(int command_id);

  // ---- Fields -----------------------------------------------------------------

  std::vector<CSMLayer*> layers_;  // top-level layers, owned, in drawing order
  int origin_x_ = 0;
  int origin_y_ = 0;
  std::vector<CSMTextEntryLayer*> focus_chain_;  // not owned
  int focus_index_ = -1;
  bool shown_ = true;

 protected:
  void SetLayersEnabled(bool enabled) override;

 private:
  void MoveFocus(int step);
  WalkList<CSMLayer> command_listeners_;
};

// A screen the manager handed back (every screen it holds is a CSMScreen).
inline CSMScreen* AsScreen(CSMScreenBase* screen) { return static_cast<CSMScreen*>(screen); }

// The top screen fades out; the screen below (or null) becomes active again.
CSMScreen* CloseTopScreen();
// AppFolder + the file name (a leading backslash dropped) into image 327,
// the main menu's logo.
bool LoadLogoImage(const char* file_name);
void SetEffectsVolume(int volume);
void FadeOutMusic();

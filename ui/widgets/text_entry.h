// CSMTextEntryLayer: the one-line text field (the new player's name). It
// scrolls its text sideways to keep the caret in view, blinks the caret,
// fills the selection, takes typed characters its font can draw up to a
// maximum length and as long as they fit the box, and knows the editing keys,
// word-wise moves, the clipboard and a one-run undo that a second undo
// takes back. Every change of the text is reported to the screen and/or the
// parent as NotifyEvent 1; Enter goes to the screen's OnReturnKey. The
// screen moves the keyboard focus between its entries (TAB, Shift+TAB,
// clicks); the desktop's text input is on only while an entry has it.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "runtime/core/string.h"
#include "ui/layers/layer.h"

class CSMImageText;

// Kinds of a run of edits, which one undo takes back as a whole.
enum TextEditKind : int {
  kEditNone = -1,
  kEditCaretMoved = 0,
  kEditDeleting = 1,
  kEditTyping = 2,
  kEditPasting = 3,
};

// What a deleting edit takes away (the n of BeginEdit).
enum TextDeleteWhat : int {
  kDeleteBeforeCaret = 0,
  kDeleteAtCaret = 1,
  kDeleteSelection = 2,
};

class CSMTextEntryLayer : public CSMLayer {
 public:
  CSMTextEntryLayer(int height, int width, int max_length, bool underline);
  ~CSMTextEntryLayer() override;

  void OnDraw() override;
  void OnStart() override;
  void OnCreate() override;
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  bool OnLButtonDblClk(uint32_t keys, int x, int y) override;
  void OnDragEnd(uint32_t keys, int x, int y) override;
  void OnDragMove(uint32_t keys, int x, int y) override;
  bool OnKeyDown(uint32_t virtual_key, uint32_t repeat, uint32_t flags) override;
  void OnChar(uint32_t character, uint32_t repeat, uint32_t flags) override;
  bool OnTick() override;
  uint32_t TickRestMs() const override;
  // Called by every text-changed step before the event is sent.
  virtual void OnTextChanged(const char* text);

  // Focus gain: focused, the whole text selected, then the text-changed
  // step. Focus loss only clears the flag.
  void GainFocus();
  void LoseFocus();
  // The caret and the view are kept inside the text, the caret shows, a
  // redraw is due, OnTextChanged, then NotifyEvent 1 to the screen and/or
  // the parent as the notify flags say. The screen's handler may delete the
  // entry: nothing of it is touched after.
  void TextChanged();
  CSMString GetText() const { return text_; }
  // The game sets the text directly; the caret and the selection stay
  // within it.
  void SetText(const CSMString& text);

  bool Copy();
  bool Cut();
  bool Paste();
  void Undo();
  // Whether the text may take `text` in place of its selection: the max
  // length and the box's width.
  bool CanInsert(const char* text);
  bool DeleteSelection();
  // Undo bookkeeping before an edit of that kind (for deleting, what it
  // deletes; for pasting, how many characters it inserts).
  void BeginEdit(int kind, int n);
  int PrevWordStart(int pos) const;
  int NextWordStart(int pos) const;
  // The caret position for a point of the entry (x in entry coordinates).
  int CharIndexAt(int x);
  bool HasSelection() const { return anchor_ >= 0 && anchor_ != caret_; }
  // Keeps the caret, and up to 5 characters after it, in view.
  void ScrollToCaret();

  int text_y_ = 0;  // the text line is centred vertically on this y
  int disabled_alpha_ = 255;
  bool draw_frame_ = false;
  RECT frame_rect_;
  uint32_t selection_colour_ = 0xFF0033;  // 0x00BBGGRR, as the other colours
  uint32_t caret_colour_ = 0xFFFFFF;
  uint32_t frame_shadow_colour_ = 0;
  uint32_t frame_dark_colour_ = 0;
  uint32_t frame_light_colour_ = 0;
  int width_;
  int height_;
  int max_length_;
  CSMImageText* font_ = nullptr;  // the renderer's
  bool underline_;
  int blink_period_ = 0;  // updates per half period of the blink
  int blink_countdown_ = 0;
  bool caret_shown_ = false;
  CSMString text_;
  CSMString undo_text_;  // the text before the current run of edits
  bool focused_ = false;
  int caret_ = 0;    // 0 .. length
  int anchor_ = -1;  // the selection's other end; -1 none
  int first_visible_ = 0;
  int edit_kind_ = kEditNone;
  int edit_start_ = 0;
  int inserted_count_ = 0;
  int deleted_count_ = 0;

 private:
  int SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  int SelectionEnd() const { return anchor_ > caret_ ? anchor_ : caret_; }
  int Length() const { return text_.GetLength(); }
  // The width of the characters shown from the first visible one up to `end`.
  int VisibleWidth(int end);
  void KeepCaretInText();
  // An anchor on the caret is no selection.
  void DropEmptySelection() {
    if (anchor_ == caret_) anchor_ = -1;
  }
  void SetFocused(bool focused);
};

// Whether any text entry has the keyboard focus (the desktop's text input
// is on exactly then).
bool AnyTextEntryFocused();

// Layer files build their "TextEntry" items into text entries from then on.
void InstallTextEntryBuilder();

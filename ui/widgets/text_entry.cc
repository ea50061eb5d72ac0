/*
 * Edits a single line of text, where typed and pasted characters must have a glyph and fit both
 * the length limit and the pixel width. Keys and mouse move caret_ and anchor_, which span the
 * selection. An edit first calls BeginEdit, which keeps the state for one undo step, then changes
 * text_ and ends in TextChanged, which asks for a redraw and notifies screen and parent. OnDraw
 * scrolls the caret into view before it measures anything.
 */
#include "ui/widgets/text_entry.h"

#include <algorithm>
#include <string>

#include "platform/service.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "platform/window_messages.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/text/image_text.h"
#include "ui/layers/screen.h"
#include "ui/widgets/entry_frame.h"

namespace {

// Characters that come after the caret into view when the text scrolls.
constexpr int kScrollLead = 5;
// Half a period of the caret's blink.
constexpr int kBlinkMs = 500;

// Typed control characters.
constexpr uint32_t kCharCopy = 3;
constexpr uint32_t kCharReturn = 13;
constexpr uint32_t kCharPaste = 22;
constexpr uint32_t kCharCut = 24;
constexpr uint32_t kCharUndo = 26;

// Shared by all entries and changed only in SetFocused, where an entry counts once however often
// it is told the same state.
int focused_entries = 0;

bool KeyHeld(int virtual_key) {
  platform::WindowSystem* windows = platform::Find<platform::WindowSystem>();
  return windows != nullptr && windows->IsKeyDown(virtual_key);
}

bool IsWordChar(char ch) { return platform::IsCp1252AlphaNumeric(static_cast<uint8_t>(ch)); }

CSMScreenManager* ManagerOf(CSMScreenManager* manager) { return manager != nullptr ? manager : ScreenManager; }

}  // namespace

bool AnyTextEntryFocused() { return focused_entries > 0; }

// The frame lies outside the text area: height 20 and width 100 give a frame from -4, -2 to 104,
// 24.
CSMTextEntryLayer::CSMTextEntryLayer(int height, int width, int max_length, bool underline)
    : frame_rect_{-4, -2, width + 4, height + 4},
      width_(width),
      height_(height),
      max_length_(max_length),
      underline_(underline) {}

CSMTextEntryLayer::~CSMTextEntryLayer() {
  // An entry destroyed while focused must leave the count, or text input would stay on with no
  // entry to receive it.
  SetFocused(false);
  // The screen's focus chain must not keep an entry that is gone.
  if (screen_ != nullptr) screen_->RemoveTextEntry(this);
}

void CSMTextEntryLayer::OnTextChanged(const char*) {}

void CSMTextEntryLayer::OnCreate() {
  const CSMScreenManager* manager = ManagerOf(manager_);
  const int frame_period = manager != nullptr && manager->FramePeriod > 0 ? manager->FramePeriod : 16;
  // The blink is counted in ticks: a frame period of 16 ms gives 500 / 16 = 31 ticks between
  // changes.
  blink_period_ = blink_countdown_ = kBlinkMs / frame_period;
  ChangeCursorShape(kCursorText);
  accepts_double_clicks_ = true;
}

void CSMTextEntryLayer::OnStart() {
  RegisterChars();
  RegisterKeys();
  RegisterUpdate();
  RegisterMouse();
  RegisterHover();
}

// ---- Focus and the text-changed step -------------------------------------------

void CSMTextEntryLayer::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  // When a second entry gains focus before the first loses it, the count runs 1, 2, 1 and text
  // input is not switched. In the opposite order it goes off and on again.
  focused_entries += focused ? 1 : -1;
  // Text input follows the first focus and the last focus loss.
  if (focused_entries == (focused ? 1 : 0)) {
    if (platform::WindowSystem* windows = platform::Find<platform::WindowSystem>()) windows->SetTextInput(focused);
  }
}

void CSMTextEntryLayer::GainFocus() {
  SetFocused(true);
  caret_ = Length();
  // The whole text is selected, so the next typed character replaces it. An empty text takes -1,
  // the mark for no anchor.
  anchor_ = text_.IsEmpty() ? -1 : 0;
  TextChanged();
}

void CSMTextEntryLayer::LoseFocus() { SetFocused(false); }

void CSMTextEntryLayer::TextChanged() {
  // Input may come again before the next picture: the view must already
  // fit the edited text.
  KeepCaretInText();
  caret_shown_ = true;
  RedrawNeeded = 1;
  // This step also runs when only the caret moved or focus arrived, so a handler must not assume
  // that the text differs.
  OnTextChanged(text_);
  intptr_t text = reinterpret_cast<intptr_t>(text_.c_str());
  Guard guard(this);
  if (notify_screen_ && screen_ != nullptr) screen_->OnNotify(id_, kNotifyTextChanged, 0, text, tag_);
  // The screen's handler may have deleted the entry; from here on no member may be read unless the
  // guard is still alive.
  if (!guard.alive) return;
  if (notify_parent_ && parent_ != nullptr) parent_->OnNotify(id_, kNotifyTextChanged, 0, text, tag_);
}

void CSMTextEntryLayer::SetText(const CSMString& text) {
  // Neither the length nor the width limit is applied here, and nobody is notified.
  text_ = text;
  KeepCaretInText();
}

void CSMTextEntryLayer::KeepCaretInText() {
  caret_ = std::clamp(caret_, 0, Length());
  // A negative anchor passes untouched, since it means that there is none.
  if (anchor_ > Length()) anchor_ = Length();
  // A view that starts past the caret comes back as drawing would bring it.
  if (first_visible_ > caret_) first_visible_ = std::max(caret_ - kScrollLead, 0);
}

// ---- Editing ------------------------------------------------------------------------

void CSMTextEntryLayer::BeginEdit(int kind, int n) {
  // A change of kind starts a new run and saves the text; further edits of the same kind join the
  // run, so one Undo takes them all back. Callers must come here before they touch text_ or the
  // selection, because both are read here.
  if (kind != edit_kind_) {
    undo_text_ = text_;
    edit_kind_ = kind;
    // The run starts at the left end of the selection, whichever of anchor and caret that is, or
    // at the caret without one.
    edit_start_ = anchor_ >= 0 && anchor_ < caret_ ? anchor_ : caret_;
    inserted_count_ = deleted_count_ = 0;
  }
  const int selected = HasSelection() ? SelectionEnd() - SelectionStart() : 0;
  switch (kind) {
    case kEditDeleting:
      if (n == kDeleteBeforeCaret) {
        // Each backspace moves the start left with the caret: three of them from caret 5 leave
        // start 2 and count 3, so Undo selects 2 to 5. Deleting at the caret leaves the start in
        // place.
        --edit_start_;
        ++deleted_count_;
      } else if (n == kDeleteAtCaret) {
        ++deleted_count_;
      } else {
        deleted_count_ += selected;
      }
      break;
    case kEditTyping:
      deleted_count_ += selected;
      ++inserted_count_;
      break;
    case kEditPasting:
      deleted_count_ += selected;
      inserted_count_ += n;
      break;
    default:
      break;
  }
}

void CSMTextEntryLayer::Undo() {
  // Swapping the texts and, below, the counts makes a second Undo a redo. After typing 3
  // characters at 2, the first Undo puts the caret at 2 with no selection; the second brings them
  // back, selected from 2 to 5.
  std::swap(text_, undo_text_);
  if (deleted_count_ > 0) {
    caret_ = edit_start_ + deleted_count_;
    anchor_ = edit_start_;  // the restored characters are selected
  } else {
    caret_ = edit_start_;
    anchor_ = -1;
  }
  std::swap(inserted_count_, deleted_count_);
  // The next edit of any kind must open a new run with a fresh saved text.
  edit_kind_ = kEditNone;
  // The game may have set the text since the run began.
  KeepCaretInText();
}

bool CSMTextEntryLayer::DeleteSelection() {
  if (!HasSelection()) return false;
  const int start = SelectionStart();
  text_.Delete(start, SelectionEnd() - start);
  // The caret ends where the selection began, and callers that insert afterwards rely on it.
  caret_ = start;
  anchor_ = -1;
  return true;
}

bool CSMTextEntryLayer::CanInsert(const char* text) {
  if (font_ == nullptr) return false;
  const int inserted = static_cast<int>(std::char_traits<char>::length(text));
  const int selected = HasSelection() ? SelectionEnd() - SelectionStart() : 0;
  // Selected characters count as already gone: with a limit of 10, a full text with 3 selected
  // still takes 3 new ones.
  if (Length() + inserted - selected > max_length_) return false;
  // The new text is put in front instead of at the caret, as this string is only measured.
  CSMString result = text;
  if (HasSelection()) {
    result += text_.Left(SelectionStart());
    result += text_.MidToEnd(SelectionEnd());
  } else {
    result += text_;
  }
  return font_->MeasureText(result) < width_;
}

// ---- Clipboard -----------------------------------------------------------------------

bool CSMTextEntryLayer::Copy() {
  CSMScreenManager* manager = ManagerOf(manager_);
  if (!HasSelection() || manager == nullptr) return false;
  // False also when the desktop did not take the text, so that a cut keeps it.
  return manager->SetClipboardText(text_.Mid(SelectionStart(), SelectionEnd() - SelectionStart()));
}

bool CSMTextEntryLayer::Cut() {
  // A failed copy ends the cut before the text or the undo state changes.
  if (!Copy()) return false;
  BeginEdit(kEditDeleting, kDeleteSelection);
  DeleteSelection();
  TextChanged();
  return true;
}

bool CSMTextEntryLayer::Paste() {
  CSMScreenManager* manager = ManagerOf(manager_);
  CSMString pasted;
  if (font_ == nullptr || manager == nullptr || !manager->GetClipboardText(&pasted)) return false;
  // Filtering comes before the checks, so that dropped characters use up neither length nor width.
  font_->FilterSupportedChars(&pasted);
  // Nothing the font can draw counts as an empty clipboard.
  if (pasted.IsEmpty() || !CanInsert(pasted)) return false;
  BeginEdit(kEditPasting, pasted.GetLength());
  // The selection goes after BeginEdit has counted it and before the insertion, which needs the
  // caret moved to its start.
  DeleteSelection();
  text_.InsertText(caret_, pasted);
  caret_ += pasted.GetLength();
  TextChanged();
  return true;
}

// ---- Words and points -------------------------------------------------------------------

int CSMTextEntryLayer::NextWordStart(int pos) const {
  // Skips the rest of the word, then the separators: in "ab, cd" position 0 leads to 4.
  const int length = Length();
  while (pos < length && IsWordChar(text_[pos])) ++pos;
  while (pos < length && !IsWordChar(text_[pos])) ++pos;
  return pos;
}

// Skips separators first, then the word before them: in "ab, cd" position 4 leads back to 0.
int CSMTextEntryLayer::PrevWordStart(int pos) const {
  while (pos > 0 && !IsWordChar(text_[pos - 1])) --pos;
  while (pos > 0 && IsWordChar(text_[pos - 1])) --pos;
  return pos;
}

int CSMTextEntryLayer::CharIndexAt(int x) {
  // Dragging past the left edge scrolls back one character at a time.
  if (x < 0) return std::max(first_visible_ - 1, 0);
  if (font_ == nullptr) return Length();
  int count = 0;
  const int* advances = font_->GetCharAdvances(text_.c_str() + first_visible_, &count);
  if (advances == nullptr) return Length();
  // For a character 10 wide that starts at 10, x = 14 gives the position before it and x = 15 one
  // further on.
  int left = 0;
  for (int i = 0; i < count; ++i) {
    // The left half of a character puts the caret before it.
    if (left + advances[i] / 2 > x) return first_visible_ + i;
    left += advances[i];
  }
  return Length();
}

// ---- Characters and keys -------------------------------------------------------------

void CSMTextEntryLayer::OnChar(uint32_t character, uint32_t, uint32_t) {
  if (!focused_) return;
  switch (character) {
    case kCharCopy:
      Copy();
      return;
    case kCharReturn:
      if (screen_ != nullptr) screen_->OnReturnKey();  // may close the screen: the last step
      return;
    case kCharPaste:
      Paste();
      return;
    case kCharCut:
      Cut();
      return;
    case kCharUndo:
      Undo();
      // Undo itself only restores the state; redraw and notification have to follow from here.
      TextChanged();
      return;
    default:
      break;
  }
  const char ch = static_cast<char>(character);
  const char typed[2] = {ch, 0};
  // The cast keeps only the low byte, so larger codes are refused before anything is inserted:
  // 0x141 would otherwise come in as 0x41, the letter A.
  if (character > 0xFF || font_ == nullptr || !font_->HasGlyph(ch) || !CanInsert(typed)) return;
  BeginEdit(kEditTyping, 0);
  DeleteSelection();
  text_.InsertChar(caret_, ch);
  ++caret_;
  TextChanged();
}

bool CSMTextEntryLayer::OnKeyDown(uint32_t virtual_key, uint32_t, uint32_t) {
  namespace vk = platform::vk;
  if (!focused_) return false;
  const bool shift = KeyHeld(vk::kShift);
  const bool control = KeyHeld(vk::kControl);
  const int key = static_cast<int>(virtual_key);
  const bool moves = key == vk::kEnd || key == vk::kHome || key == vk::kLeft || key == vk::kRight;
  bool changed = false;
  if (moves) {
    if (shift) {
      // Shift pins the anchor before the caret moves; a selection already begun keeps its anchor
      // and grows or shrinks.
      if (anchor_ < 0) anchor_ = caret_;
    } else if (anchor_ >= 0) {
      anchor_ = -1;
      // Dropping the selection needs a redraw even when the caret cannot move, as with Left at
      // position 0.
      changed = true;
    }
  }
  // This has to precede the plain deletion below, which would remove the selection without copying
  // it.
  if (key == vk::kDelete && shift && HasSelection()) {
    Cut();
    return false;
  }
  if (key == vk::kInsert) {
    if (control) {
      Copy();
    } else if (shift) {
      Paste();
    }
    return false;
  }
  if (key == vk::kBack || key == vk::kDelete) {
    if (HasSelection()) {
      BeginEdit(kEditDeleting, kDeleteSelection);
      changed = DeleteSelection();
    } else if ((key == vk::kBack || shift) && caret_ > 0) {
      BeginEdit(kEditDeleting, kDeleteBeforeCaret);
      text_.Delete(--caret_, 1);
      changed = true;
    } else if (key == vk::kDelete && !shift && caret_ < Length()) {
      BeginEdit(kEditDeleting, kDeleteAtCaret);
      text_.Delete(caret_, 1);
      changed = true;
    }
  }
  if (moves) {
    const int before = caret_;
    if (key == vk::kEnd) {
      caret_ = Length();
    } else if (key == vk::kHome) {
      caret_ = 0;
    } else if (key == vk::kLeft && caret_ > 0) {
      caret_ = control ? PrevWordStart(caret_) : caret_ - 1;
    } else if (key == vk::kRight && caret_ < Length()) {
      caret_ = control ? NextWordStart(caret_) : caret_ + 1;
    }
    // A caret key ends the run even if the caret stays put, so later typing gets its own undo
    // step.
    edit_kind_ = kEditCaretMoved;
    changed = changed || caret_ != before;
  }
  DropEmptySelection();
  if (changed) TextChanged();
  return false;
}

// ---- Mouse -----------------------------------------------------------------------------

bool CSMTextEntryLayer::OnLButtonDown(uint32_t, int x, int) {
  if (KeyHeld(platform::vk::kShift)) {
    // The anchor takes the old caret position, so this must happen before the click moves the
    // caret.
    if (anchor_ < 0) anchor_ = caret_;
  } else {
    anchor_ = -1;
  }
  caret_ = CharIndexAt(x);
  DropEmptySelection();
  // A caret placed by the mouse ends the run of edits, as the caret keys do.
  edit_kind_ = kEditCaretMoved;
  if (!focused_ && screen_ != nullptr) screen_->SetFocusedTextEntry(this);
  if (CSMScreenManager* manager = ManagerOf(manager_)) manager->BeginDrag(this, kDragReportMoves, RECT{});
  return true;
}

void CSMTextEntryLayer::OnDragMove(uint32_t, int x, int) {
  // The first move of a drag pins the anchor where the button went down.
  if (anchor_ < 0) anchor_ = caret_;
  const int caret = CharIndexAt(x);
  const bool moved = caret != caret_;
  caret_ = caret;
  // A pointer that stays on the caret selects nothing, so typing goes on
  // after the caret instead of replacing what it typed.
  DropEmptySelection();
  if (moved) RedrawNeeded = 1;
}

void CSMTextEntryLayer::OnDragEnd(uint32_t, int, int) {
  caret_shown_ = true;
  RedrawNeeded = 1;
}

bool CSMTextEntryLayer::OnLButtonDblClk(uint32_t, int x, int) {
  const int pos = CharIndexAt(x);
  const int word_start = PrevWordStart(pos);
  const int word_end = NextWordStart(pos);
  if (KeyHeld(platform::vk::kShift)) {
    if (anchor_ < 0) anchor_ = caret_;
    // The selection extends to the far edge of the word: for a word from 4 to 8, anchor 10 puts
    // the caret at 4 and anchor 2 puts it at 8.
    caret_ = word_start < anchor_ ? word_start : word_end;
  } else {
    anchor_ = word_start;  // the word and the separators after it
    caret_ = word_end;
  }
  DropEmptySelection();
  edit_kind_ = kEditCaretMoved;
  TextChanged();
  return true;
}

// ---- Blink, scrolling and drawing --------------------------------------------------------

bool CSMTextEntryLayer::OnTick() {
  if (!focused_ || !IsShownAndEnabled()) return false;
  // Only a tick that flips the caret returns true.
  if (--blink_countdown_ > 0) return false;
  blink_countdown_ = blink_period_;
  caret_shown_ = !caret_shown_;
  return true;
}

uint32_t CSMTextEntryLayer::TickRestMs() const {
  // The caret blinks in frames: the loop ticks while it blinks.
  return focused_ && IsShownAndEnabled() ? 0 : kRestForever;
}

void CSMTextEntryLayer::ScrollToCaret() {
  if (font_ == nullptr) return;
  // The view goes a few characters further back than the caret: caret 12 in a view starting at 20
  // makes it start at 7.
  if (caret_ < first_visible_) first_visible_ = std::max(caret_ - kScrollLead, 0);
  const int visible_end = first_visible_ + font_->FitChars(text_.c_str() + first_visible_, width_);
  if (caret_ <= visible_end) return;
  const int limit = std::min(caret_ + kScrollLead, Length());
  // FitChars counts from the front, so the text up to limit is reversed to learn how many
  // characters fit when counted back from there. With limit 30 and 12 that fit, the view starts at
  // 18.
  std::string reversed(text_.view().substr(0, static_cast<size_t>(limit)));
  std::reverse(reversed.begin(), reversed.end());
  first_visible_ = limit - font_->FitChars(reversed.c_str(), width_);
}

// The end must not lie before first_visible_; OnDraw ensures this by clamping the selection and by
// scrolling to the caret first.
int CSMTextEntryLayer::VisibleWidth(int end) {
  return font_->MeasureText(text_.Mid(first_visible_, end - first_visible_));
}

void CSMTextEntryLayer::OnDraw() {
  if (underline_) FillRect(RECT{0, height_ - 1, width_, height_}, 0xFFFFFF);
  if (draw_frame_) DrawEntryFrame(*this, frame_rect_, frame_shadow_colour_, frame_dark_colour_, frame_light_colour_);
  if (font_ == nullptr) return;
  ScrollToCaret();
  const bool enabled = enabled_ && parent_enabled_;
  if (enabled && focused_) {
    if (HasSelection()) {
      const int shown_end = first_visible_ + font_->FitChars(text_.c_str() + first_visible_, width_);
      const int low = std::max(SelectionStart(), first_visible_);
      const int high = std::min(SelectionEnd(), shown_end);
      const int x1 = VisibleWidth(low);
      // A selection outside the view gives equal edges and no fill: for selection 2 to 4 in a view
      // from 6, low is 6 and high is raised from 4 to 6.
      const int x2 = VisibleWidth(std::max(high, low));
      if (x1 != x2) FillRect(RECT{x1 - 1, 0, x2, height_}, selection_colour_);
    }
    if (caret_shown_) {
      const int x = VisibleWidth(caret_);
      FillRect(RECT{x - 1, 0, x, height_}, caret_colour_);
    }
  }
  // The text is drawn last so that it lies over the selection fill and the caret.
  font_->DrawText(this, 0, text_y_, ALIGN_LEFT, text_.c_str() + first_visible_, width_,
                  enabled ? 255 : disabled_alpha_);
}

// One-time hints: each hint dialog is shown at most once in a player's life,
// recorded as one bit of CUserData::ShownHintBits, which the player file
// keeps. The play layer, the lab layer and the scripts' commands ask for
// them through ShowHintOnce.
#pragma once

#include <cstdint>

class CHintDlg;
class CSMLayer;

// The hint bits of the game's own hints (scripts may name others).
namespace hint_bits {
inline constexpr uint32_t kRollover = 0x10;          // "Data\HintARollover.xml"
inline constexpr uint32_t kInventory = 0x20;         // "Data\HintAInventory.xml"
inline constexpr uint32_t kReminder = 0x40;          // "Data\HintReminder.xml", in the lab "...Lab.xml"
inline constexpr uint32_t kIncorrectClicks = 0x80;   // "Data\HintSIncorrectClicks.xml"
inline constexpr uint32_t kAdventureFirst = 0x100;   // "Data\HintAdventureFirst.xml"
inline constexpr uint32_t kGnomeSleeping = 0x4000;   // "Data\HintGnomeSleeping.xml"
inline constexpr uint32_t kPotionReset = 0x4000000;  // "Data\HintPotionReset.xml"
}  // namespace hint_bits

// The layer that asks for a hint: it hears the result when there is no
// click-through owner, `visit_ending` is its play screen's no-save flag, and
// `hint_shown` its record that a hint dialog was shown from it.
struct HintAsker {
  CSMLayer* layer = nullptr;
  bool visit_ending = false;
  bool* hint_shown = nullptr;
};

// Shows the dialog of `dialog_file` once for the current player: nothing
// (null) while the visit is ending or when the bit is already set.
// Otherwise the bit and the asker's hint-shown flag are set and the dialog
// is pushed, fading in without dimming the screen below; with a
// click-through owner it is animated and that owner hears its result. With
// `pulse` the dialog's "ANI_HINT" pulses.
CHintDlg* ShowHintOnce(const HintAsker& asker, uint32_t hint_bit, const char* dialog_file,
                       CSMLayer* click_through_owner, bool pulse, int return_code);

// The numbers that screens and layers of the game pass one another through
// OnNotify (source, event, value 1, value 2, parameter) and the fixed kind
// numbers screens are told apart by. Every screen of scene play, the lab and
// the front end takes them from here.
#pragma once

#include "gamedata/app/front_end_screens.h"
#include "gamedata/dialogs/user_list_dlg.h"
#include "runtime/screen/screen_base.h"

namespace msg {

// A yes/no question or a notice closed: value 1 the pressed button, value 2
// the dialog's tag.
inline constexpr int kConfirmAnswer = kConfirmAnswerSource;  // 507
// Tags of the in-game questions.
inline constexpr int kTagQuit = 501;
inline constexpr int kTagBackToMainMenu = 503;

// A hint dialog closed (the source): value 1 says how, value 2 packs the
// point of a click in its click area (x low 16 bits, y high 16 bits).
inline constexpr int kHintDialogClosed = 508;
inline constexpr int kHintClosedByOk = 511;
inline constexpr int kHintClosedByClickArea = 508;

// The player dialogs to the main menu.
inline constexpr int kNewPlayerCreated = 341;
inline constexpr int kPlayerListClosed = kUserListClosedSource;  // 343

// Books: the potion book is closing, has closed (value 1 its tag), and the
// generic book has closed.
inline constexpr int kBookClosing = 1357;
inline constexpr int kBookClosed = 1358;
inline constexpr int kGenericBookClosed = 1361;

// The inventory bar to the play layer: an item was taken (value 1 = 0) or
// used (value 1 = 1), value 2 the item id.
inline constexpr int kBarItem = 1382;
inline constexpr int kBarItemTaken = 0;
inline constexpr int kBarItemUsed = 1;
// Ids of the bar's carry effect and of its return flight.
inline constexpr int kBarCarryEffect = 1381;
inline constexpr int kBarReturnFlight = 1383;

// Between the map screen and the transition map: the two scroll positions,
// an ingredient that reached the map, abort.
inline constexpr int kTransitionScrollPositions = 1528;
inline constexpr int kTransitionIngredientArrived = 1529;
inline constexpr int kTransitionAbort = 1530;

// From the lab screen to the lab layer.
inline constexpr int kLabScreenToLayer = 1031;

}  // namespace msg

// The map screen's kind number, kMapScreenKind (1527), is the screen
// manager's own: runtime/screen/screen_base.h.

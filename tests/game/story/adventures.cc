/*
 * Finds the walk that plays a scene visit's adventure by searching one constant table keyed by
 * scene code and 0-based visit number. The lookup plays nothing: it hands back a plain function
 * pointer, which the caller runs on its own Walk. Walk-throughs kept as step tables get a small
 * wrapper, since such a pointer has no room for a table.
 */
#include "adventures.h"

#include <cstring>

#include "game/story/trb_visits.h"
#include "game/story/walks/ada_ccl_mdd.h"
#include "game/story/walks/bfi.h"
#include "game/story/walks/bob.h"
#include "game/story/walks/caves.h"
#include "game/story/walks/btg.h"
#include "game/story/walks/ccw.h"
#include "game/story/walks/fkh.h"
#include "game/story/walks/frp.h"
#include "game/story/walks/hsp.h"
#include "game/story/walks/hth.h"
#include "game/story/walks/manor_spring_shore.h"
#include "game/story/walks/rcg.h"
#include "game/story/walks/scl_dvi_guh.h"
#include "game/story/walks/sro.h"
#include "game/story/walks/stores_and_nook.h"
#include "game/visit_walk.h"

namespace game_test {
namespace {

// The visits whose walk-throughs are tables of steps, played as one walk.
void PlayHutContraption(Walk& walk) { PlaySteps(walk, hth::Contraption()); }
void PlayShrunkStream(Walk& walk) { PlaySteps(walk, sro::kShrunk); }
void PlayGuesthouse(Walk& walk) { PlaySteps(walk, rcg::kGuesthouse); }

struct AdventureRow {
  const char* scene;
  int32_t visit;  // 0-based
  AdventureWalk walk;
};

// Each scene and visit pair must stay unique, because the search stops at the first match and a
// later duplicate would never be reached. Two visits may share a walk, as BDD 1 and 2 do.
const AdventureRow kAdventures[] = {
    {"TRB", 0, &PlayTrbAdventure},
    {"BDD", 1, &caves::LightTheDarkCave},
    {"BDD", 2, &caves::LightTheDarkCave},
    {"BDL", 1, &caves::FeedTheSwifts},
    {"BFI", 2, &bfi::PlayFrogs},
    {"BFI", 3, &bfi::PlayRosy},
    {"BTG", 1, &btg::PlayLostThings},
    {"BTG", 2, &btg::PlayCave},
    {"CCW", 0, &ccw::PlayMoon},
    {"PRS", 0, &manor_spring_shore::PotThePrimroses},
    {"QMA", 0, &stores_and_nook::PlayStores},
    {"GUH", 0, &scl_dvi_guh::PlayHearth},
    {"DVI", 2, &scl_dvi_guh::PlayDell},
    {"SCL", 2, &scl_dvi_guh::PlayQuartet},
    {"SCL", 3, &scl_dvi_guh::PlayBubble},
    {"SCL", 4, &scl_dvi_guh::PlaySubmersible},
    {"RSM", 1, &manor_spring_shore::ManorCardFirst},
    {"SCN", 1, &stores_and_nook::PlayNook},
    {"BOB", 0, &bob::PlayLarder},
    {"FRP", 0, &frp::PlayClock},
    {"FKH", 1, &fkh::PlayHoard},
    {"ADA", 1, &ada_ccl_mdd::PlayDellParrotsFirst},
    {"CCL", 1, &ada_ccl_mdd::PlayLibraryBaitLast},
    {"MDD", 0, &ada_ccl_mdd::PlayMischief},
    {"MDD", 1, &ada_ccl_mdd::PlayClones},
    {"RCG", 0, &PlayGuesthouse},
    {"SRO", 2, &PlayShrunkStream},
    {"HTH", 2, &PlayHutContraption},
    {"HSP", 0, &hsp::PlayRunes},
    {"HSP", 3, &hsp::PlaySpellman},
};

}  // namespace

AdventureWalk StoryAdventure(const char* scene, int32_t visit) {
  for (const AdventureRow& row : kAdventures) {
    // The text is compared, not the pointers, so a scene code from another file still matches. For
    // "SRO" and 2, BDD's row 2 passes the visit test but fails here.
    if (row.visit == visit && std::strcmp(row.scene, scene) == 0) return row.walk;
  }
  // SRO 1, for one, has no row and ends here, so check for null before calling the result.
  return nullptr;
}

}  // namespace game_test

// The Dark Cave (scene 4). Every visit takes the same handlers; the two
// adventure visits (indexes 1 and 2) lead to the lit cave's first and
// second visit.
#include "play/scenes/bdd.h"

#include "gamedata/players/user_data.h"
#include "play/layer/zandric_layer.h"
#include "play/scripts/script_helpers.h"

namespace {

constexpr int32_t kLitCave = 5;
// The lit cave fades in behind the bright idea's flare, centred on the screen.
constexpr int kFlareX = 512;
constexpr int kFlareY = 384;

}  // namespace

void BDD_SetUp(CGameZandricLayer& layer) {
  const bool first = CurrentVisitIndex == 1;
  // The lit cave's visit is built now, so that the light can bring it at once.
  layer.PrepareSceneTransition(kLitCave, first ? 0 : 1);
  PanelSlideUnlessProbing(layer, 0);
  layer.StartConversation(first ? "BDD2_CONVO_INTRO" : "BDD3_CONVO_INTRO", -1, false);
}

bool BDD_OnPotionUsed(CGameZandricLayer& layer, const CSMString& potion, const CSMString&, int, int) {
  if (potion != "POTION_BRIGHT_IDEA") return false;
  layer.OnGameCommand(GameCommand{"DO_FAST_SCENE_TRANSITION", "PE_BRIGHTIDEA", kFlareX, kFlareY});
  layer.PlaySoundByName("IDR_OGG_LIGHTMATCH");
  return true;
}

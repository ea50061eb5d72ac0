/*
 * Holds the fixed tables for potions and their ingredients, and the lookups that turn names into
 * indexes and indexes into recipe rows. Two numberings tie it together: a potion index selects a
 * name, a lab visit and a row of each recipe table, while an ingredient index selects the same
 * entry in every ingredient table. The tables must therefore be reordered or extended together.
 * The lookups keep no state and check the potion index before they touch a row, so an unknown
 * potion gives an empty, negative or unchanged result.
 */
#include "gamedata/tables/potion_tables.h"

#include <string_view>

#include "runtime/core/string.h"

// The position in this list is the potion index used by the recipe rows and by kPotionLabVisits,
// so moving a name gives it another potion's recipe.
const char* const PotionNames[kPotionCount] = {
    "POTION_RESOLVE_DISSOLVE",
    "POTION_SHRINK_SHRANK_SHRUNK",
    "POTION_BRIGHT_IDEA",
    "POTION_HOI_POLLOI",
    "POTION_GIDDY_GREEDY",
    "POTION_SWEET_DREAMS",
    "POTION_LUCKY_BUNNY",
    "POTION_CRY_UNCLE",
    "POTION_PLEASANT_DELUSIONS",
    "POTION_NARCISSUS",
    "POTION_O2U",
    "POTION_STICKY_FINGERS",
    "POTION_ROSE_COLORED_GLASSES",
    "POTION_TWITTERPATED_DRAGON",
};

namespace {

// The 0-based lab visit that makes each potion. Potions 7 and 8, and 9 and
// 10, are made in the opposite order of their indexes; lab visits 0 and 14
// make none.
constexpr int32_t kPotionLabVisits[kPotionCount] = {1, 2, 3, 4, 5, 6, 7, 9, 8, 11, 10, 12, 13, 15};

// The guard in front of every table access by potion index; it also turns away negative values.
bool IsPotion(int32_t potion) {
  return potion >= 0 && potion < kPotionCount;
}

// The filler must be refused first: spare slots hold it, so a search for it would succeed in
// nearly every row. The whole row is scanned because a filler does not end it; in
// SkippedIngredients real entries can follow fillers.
bool RowHolds(const int32_t (&row)[kRecipeSlotCount], int32_t ingredient) {
  if (ingredient == kNoIngredient) return false;
  for (int32_t slot : row) {
    if (slot == ingredient) return true;
  }
  return false;
}

// A linear search without regard to case; the first match wins. The caller passes its own "not
// found" value as `none`, which is also the answer for a null name.
int32_t FindName(const char* const* names, int32_t count, const char* name, int32_t none) {
  if (name == nullptr) return none;
  for (int32_t i = 0; i < count; ++i) {
    if (EqualsNoCase(names[i], name)) return i;
  }
  return none;
}

}  // namespace

// The position here is the ingredient index, 0 to 63, that the recipe tables store and the lab
// tables below are arranged by. For example, 57 is INGREDIENT_TEACUP and 52 is
// INGREDIENT_STALACTITE_CRYSTALS.
const char* const IngredientNames[kIngredientCount] = {
    "INGREDIENT_ANGELICA",
    "INGREDIENT_ARMADILLIDIIDAE",
    "INGREDIENT_ATOMIZER",
    "INGREDIENT_BAD_BLOOD",
    "INGREDIENT_BARNACLE_BEARDS",
    "INGREDIENT_BEAKER",
    "INGREDIENT_BEES_KNEES",
    "INGREDIENT_BEES_WAX",
    "INGREDIENT_BELLOWS",
    "INGREDIENT_BELLS",
    "INGREDIENT_BIRD_NEST",
    "INGREDIENT_CAT_WHISKERS",
    "INGREDIENT_CATERPILLAR_FUR",
    "INGREDIENT_CHAMELEON_TAILS",
    "INGREDIENT_CHICKWEED",
    "INGREDIENT_CLOTHES_PINS",
    "INGREDIENT_COPPER_BOWL",
    "INGREDIENT_CORK",
    "INGREDIENT_DANDELIONS",
    "INGREDIENT_DEW_DROPS",
    "INGREDIENT_DRAGON_BREATH",
    "INGREDIENT_EYE_DROPPER",
    "INGREDIENT_EYE_OF_NEWT",
    "INGREDIENT_FAIRY_LAUGHTER",
    "INGREDIENT_FORGET_ME_NOT",
    "INGREDIENT_FOX_GLOVES",
    "INGREDIENT_GRAIN_OF_SAND",
    "INGREDIENT_GREMLIN_TEETH",
    "INGREDIENT_GRUGACH_HAMMER",
    "INGREDIENT_GRYPHON_FEATHERS",
    "INGREDIENT_HAND_MIRROR",
    "INGREDIENT_HUMMINGBIRD_KISS",
    "INGREDIENT_LIGHTENING_ASH",
    "INGREDIENT_LILAC_NECTAR",
    "INGREDIENT_LOLLIPOPS",
    "INGREDIENT_LOVERS",
    "INGREDIENT_MATCHSTICKS",
    "INGREDIENT_MERMAID_HAIR",
    "INGREDIENT_MOCKINGBIRD_SONG",
    "INGREDIENT_MORTAR_AND_PESTLE",
    "INGREDIENT_NIGHTSHADE",
    "INGREDIENT_PAN",
    "INGREDIENT_PASSION_FRUIT",
    "INGREDIENT_PIXIE_DUST",
    "INGREDIENT_PRIMROSE",
    "INGREDIENT_RABBIT_FOOT",
    "INGREDIENT_READING_GLASSES",
    "INGREDIENT_SILVER_BOAR_BRISTLE",
    "INGREDIENT_SNAIL_TRAILS",
    "INGREDIENT_SNAKE_EYES",
    "INGREDIENT_SPIDER_WEBS",
    "INGREDIENT_SPRITES",
    "INGREDIENT_STALACTITE_CRYSTALS",
    "INGREDIENT_SUGAR_BOWL",
    "INGREDIENT_SUGGESTIBLE_LACE",
    "INGREDIENT_SUNFLOWER_SEEDS",
    "INGREDIENT_TEA_LEAVES",
    "INGREDIENT_TEACUP",
    "INGREDIENT_THIMBLE",
    "INGREDIENT_TOADSTOOLS",
    "INGREDIENT_UNICORN_FLAKES",
    "INGREDIENT_WITCH_HAZEL",
    "INGREDIENT_WIZARDS_HAT",
    "INGREDIENT_WOLF_HOWL",
};

// Entries line up with IngredientNames. FindLabIngredient compares them exactly, so the spelling
// and case of an entry are part of the key and must agree with the name that callers pass.
const char* const LabIngredientItems[kIngredientCount] = {
    "LAB_DVIANGELICA",
    "",
    "LAB_ATOMIZER",
    "LAB_BDDBADBLOOD",
    "LAB_SCLBARNACLEBEARDS",
    "LAB_BBDBEAKER",
    "LAB_MMGBEESKNEES",
    "LAB_MMGBEEHIVE",
    "LAB_CCWBELLOWS",
    "LAB_FRPBELLS",
    "LAB_BDDBIRDSNEST",
    "LAB_MDDCATWHISKERS",
    "LAB_GUHCATERPILLARFUR",
    "LAB_TRBCHAMELEONTAILS",
    "LAB_ADACHICKWEED",
    "LAB_QMACLOTHESPIN",
    "LAB_ADACOPPERBOWL",
    "LAB_CORKCURSOR",
    "LAB_BMBDANDELION",
    "LAB_SRODEWDROPS",
    "LAB_FKHDRAGONBREATH",
    "LAB_BFIEYEDROPPER",
    "LAB_HTHEYEOFNEWT",
    "LAB_TKSFAIRYLAUGHTER",
    "LAB_SROFORGETMENOT",
    "LAB_CCLFOXGLOVE",
    "LAB_FRPGRAINSOFSAND",
    "LAB_BOBGREMLINTEETH",
    "LAB_QMAGRUGACHHAMMER",
    "LAB_NBFGRIFFONFEATHERS",
    "LAB_TKGHANDMIRROR",
    "LAB_MMGHUMMINGBIRDKISS",
    "LAB_HSPLIGHTENINGASH",
    "LAB_QMALILACNECTAR",
    "LAB_DVILOLLIPOP",
    "",
    "LAB_RSMMATCHBOX",
    "LAB_SCNMERMAIDHAIR",
    "LAB_ADAMOCKINGBIRD",
    "LAB_MORTARANDPESTLE",
    "LAB_BTGNIGHTSHADE",
    "LAB_SAUCEPAN",
    "LAB_TKSPASSIONFRUIT",
    "LAB_MDDPIXIEDUST",
    "LAB_PRSPRIMROSE",
    "LAB_WWSBUNNIES",
    "LAB_HSPGLASSES",
    "LAB_RSMSILVERBOARBRISTLE",
    "LAB_PRSSNAILTRAILS",
    "LAB_BMBSNAKEEYES",
    "LAB_GUHSPIDERWEBS",
    "LAB_SCLSPRITES",
    "LAB_BBDCRYSTAL",
    "LAB_SUGAR",
    "LAB_HTHSUGGESTIBLELACE",
    "LAB_WWSSUNFLOWERSEEDS",
    "LAB_HSPTEALEAVES",
    "LAB_TEACUP",
    "LAB_THIMBLE",
    "LAB_BFITOADSTOOL",
    "LAB_NBFUNICORNFLAKES",
    "LAB_HTHWITCHHAZEL",
    "LAB_HSPWIZARDHAT",
    "LAB_CCWWOLFHOWL",
};

// The second column that FindLabIngredient searches. Some entries repeat the item name of the same
// ingredient, such as LAB_ATOMIZER at index 2; this is harmless because both columns give the same
// index.
const char* const LabIngredientCursors[kIngredientCount] = {
    "LAB_ANGELICACURSOR",
    "",
    "LAB_ATOMIZER",
    "LAB_BADBLOODCURSOR",
    "LAB_BARNACLECURCOR",
    "LAB_BBDBEAKER",
    "LAB_BEESKNEESCURSOR",
    "LAB_BEEHIVECURSOR",
    "LAB_CCWBELLOWS",
    "LAB_BELLCURSOR",
    "LAB_NESTCURSOR",
    "LAB_WHISKERCURSOR",
    "LAB_CATERPILLARFURCURSOR",
    "LAB_CHAMELEONCURSOR",
    "LAB_CHICKWEEDCURSOR",
    "LAB_CLOTHESPINCURSOR",
    "LAB_BOWLCURSOR",
    "LAB_CORKCURSOR",
    "LAB_DANDELIONCURSOR",
    "LAB_DEWDROPCURSOR",
    "LAB_DRAGONBREATHCURSOR",
    "LAB_BFIEYEDROPPER",
    "LAB_EYEOFNEWTCURSOR",
    "LAB_FAIRYCURSOR",
    "LAB_FORGETMENOTCURSOR",
    "LAB_FOXGLOVECURSOR",
    "LAB_FRPGRAINSOFSAND",
    "LAB_TEETHCURSOR",
    "LAB_HAMMERCURSOR",
    "LAB_GRIFFONFEATHERCURSOR",
    "LAB_TKGHANDMIRROR",
    "LAB_HUMMINGBIRDKISSCURSOR",
    "LAB_LIGHTENINGASHCURSOR",
    "LAB_LILACNECTARCURSOR",
    "LAB_LOLLICURSOR",
    "",
    "LAB_MATCHBOXCURSOR",
    "LAB_SCNMERMAIDHAIR",
    "LAB_MOCKINGBIRDCURSOR",
    "LAB_MORTARANDPESTLE",
    "LAB_NIGHTSHADECURSOR",
    "LAB_SAUCEPAN",
    "LAB_PASSIONFRUITCURSOR",
    "LAB_DUSTCURSOR",
    "LAB_PRIMROSECURSOR",
    "LAB_BUNNYCURSOR",
    "LAB_HSPGLASSES",
    "LAB_BRISTLECURSOR",
    "LAB_SNAILTRAILCURSOR",
    "LAB_SNAKEEYEESCURSOR",
    "LAB_SPIDERWEBCURSOR",
    "LAB_SPRITECURSOR",
    "LAB_CRYSTALCURSOR",
    "LAB_SUGARCURSOR",
    "LAB_SUGGESTIBLELACECURSOR",
    "LAB_SUNFLOWERSEEDCURSOR",
    "LAB_TEALEAVESCURSOR",
    "LAB_TEACUP",
    "LAB_THIMBLECURSOR",
    "LAB_TOADSTOOLCURSOR",
    "LAB_NBFUNICORNFLAKES",
    "LAB_WITCHHAZELCURSOR",
    "LAB_HSPWIZARDHAT",
    "LAB_WOLFHOWLCURSOR",
};

// One flag per ingredient index, 32 to a row. The second row starts at ingredient 32, so its
// second value, 1, belongs to ingredient 33.
const int32_t LabIngredientTakeAway[kIngredientCount] = {
    0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0,
    0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1,
};

// One factor per ingredient index, 13 to a row, with 12 in the last. Values run from 0.3 to 1.12,
// so code that uses them must not assume that they only shrink: ingredients 9 and 23 are above 1.
const float LabIngredientShelfScale[kIngredientCount] = {
    1.0f,  0.3f,  0.3f,  0.52f, 0.48f, 0.55f, 0.4f, 0.75f, 0.79f, 1.12f, 0.39f, 0.57f, 0.53f,
    0.45f, 0.5f,  0.32f, 0.3f,  0.3f,  0.65f, 0.5f, 0.74f, 0.3f,  0.45f, 1.05f, 0.6f,  0.43f,
    0.3f,  0.4f,  0.57f, 0.83f, 0.67f, 0.4f,  0.4f, 0.4f,  0.72f, 0.3f,  0.3f,  0.8f,  0.65f,
    0.3f,  0.45f, 0.3f,  0.7f,  0.4f,  0.62f, 0.5f, 0.4f,  0.43f, 0.41f, 0.44f, 0.55f, 0.46f,
    0.45f, 0.3f,  0.45f, 0.4f,  0.49f, 0.3f,  0.3f, 0.45f, 0.42f, 0.43f, 0.66f, 0.55f,
};

// Arranged like the scales, 13 to a row: 15.4 in the first row belongs to ingredient 8. The values
// are not confined to one range; some are negative, and ingredient 45 has 450.
const float LabIngredientShelfRotation[kIngredientCount] = {
    0.0f, 0.0f, 0.0f,   0.0f,   0.0f,   0.0f, 0.0f,   0.0f, 15.4f,  0.0f,  0.0f,    6.6f,   0.0f,
    0.0f, 0.0f, 0.0f,   0.0f,   0.0f,   0.0f, 0.0f,   0.0f, 0.0f,   0.0f,  0.0f,    0.0f,   0.0f,
    0.0f, 0.0f, -77.4f, -84.0f, 0.0f,   0.0f, 0.0f,   0.0f, 162.0f, 0.0f,  0.0f,    25.7f,  0.0f,
    0.0f, 0.0f, 0.0f,   0.0f,   0.0f,   0.0f, 450.0f, 0.0f, -2.4f,  -5.0f, 0.0f,    0.0f,   0.0f,
    0.0f, 0.0f, 0.0f,   0.0f,   -40.0f, 0.0f, 0.0f,   0.0f, 0.0f,   0.0f,  -145.0f, -21.5f,
};

// One row per potion index, holding ingredient indexes; 64, one past the last ingredient, fills
// the spare slots. Potion 0 uses four ingredients: 57, 52, 24 and 53. Potion 10 uses all nine
// slots, so a reader must stop at the row's size and not count on a filler at the end.
const int32_t RecipeIngredients[kPotionCount][kRecipeSlotCount] = {
    {57, 52, 24, 53, 64, 64, 64, 64, 64}, {58, 12, 6, 14, 21, 2, 64, 64, 64},
    {19, 22, 32, 52, 7, 36, 64, 64, 64},  {5, 18, 60, 55, 19, 38, 17, 64, 64},
    {39, 50, 43, 0, 49, 51, 64, 64, 64},  {59, 13, 40, 24, 23, 63, 34, 16, 64},
    {10, 31, 33, 56, 61, 45, 21, 64, 64}, {39, 47, 27, 4, 32, 3, 28, 64, 64},
    {0, 22, 23, 40, 43, 60, 51, 64, 64},  {0, 6, 19, 44, 30, 9, 37, 18, 64},
    {41, 16, 4, 22, 26, 29, 48, 20, 8},   {62, 54, 50, 25, 11, 3, 49, 15, 64},
    {61, 59, 44, 33, 6, 23, 46, 64, 64},  {20, 42, 44, 18, 0, 45, 64, 64, 64},
};

// Each entry is also in the same potion's recipe, and that should stay so when a recipe changes.
// The slot carries no meaning for the lookups: potion 1 has 2 and 58 in slots 3 and 4, though its
// recipe has them in slots 5 and 0. Potions 0 and 2 skip nothing, while potion 8 lists its whole
// recipe.
const int32_t SkippedIngredients[kPotionCount][kRecipeSlotCount] = {
    {64, 64, 64, 64, 64, 64, 64, 64, 64}, {64, 64, 64, 2, 58, 64, 64, 64, 64},
    {64, 64, 64, 64, 64, 64, 64, 64, 64}, {64, 64, 64, 64, 64, 64, 17, 64, 64},
    {39, 64, 64, 64, 64, 64, 64, 64, 64}, {64, 64, 64, 24, 64, 64, 64, 64, 64},
    {64, 64, 64, 64, 64, 64, 21, 64, 64}, {39, 64, 64, 64, 32, 64, 64, 64, 64},
    {0, 22, 23, 40, 43, 60, 51, 64, 64},  {0, 6, 19, 64, 64, 64, 64, 18, 64},
    {41, 16, 4, 22, 64, 64, 64, 64, 64},  {64, 64, 50, 64, 64, 3, 49, 64, 64},
    {61, 59, 44, 33, 6, 64, 64, 64, 64},  {20, 64, 64, 64, 0, 64, 64, 64, 64},
};

// These entries follow the order of the lab visits, not the potion index. The two differ at 7 to
// 10: entry 7 is the card for Pleasant Delusions, which is potion 8, because its lab visit 8 comes
// before visit 9 of potion 7. Indexing this table directly with a potion index gives another
// potion's card there.
const char* const LabPotionCardItems[kPotionCount] = {
    "LAB_P02RESOLVEDISSOLVECARD",    "LAB_P03SHRINKSHRANKSHRUNKCARD",
    "LAB_P04BRIGHTIDEACARD",         "LAB_P05HOIPOLLOICARD",
    "LAB_P06GIDDYGREEDYCARD",        "LAB_P07SWEETDREAMSCARD",
    "LAB_P08LUCKYBUNNYCARD",         "LAB_P09PLEASANTDELUSIONSCARD",
    "LAB_P10CRYUNCLECARD",           "LAB_P11O2UCARD",
    "LAB_P12NARCISSUSCARD",          "LAB_P13STICKYFINGERSCARD",
    "LAB_P14ROSECOLOREDGLASSESCARD", "LAB_P15TWITTERPATEDDRAGONCARD",
};

// Answers an empty string for an unknown index, never null, so the result can be used as text
// without a test.
const char* PotionNameByIndex(int32_t potion) {
  return IsPotion(potion) ? PotionNames[potion] : "";
}

int32_t PotionIndexByName(const char* name) {
  return FindName(PotionNames, kPotionCount, name, kNoPotion);
}

int32_t FindIngredientIndex(const char* name) {
  return FindName(IngredientNames, kIngredientCount, name, kNoIngredient);
}

bool IsRecipeIngredient(int32_t potion, int32_t ingredient) {
  // The index check must stand first: the && keeps RecipeIngredients from being read outside its
  // rows.
  return IsPotion(potion) && RowHolds(RecipeIngredients[potion], ingredient);
}

// Appends in slot order and does not clear `out`, so a caller that wants this recipe alone must
// pass an empty vector. Potion 0 adds 57, 52, 24, 53.
void GetRecipeIngredients(int32_t potion, std::vector<int32_t>& out) {
  if (!IsPotion(potion)) return;
  for (int32_t ingredient : RecipeIngredients[potion]) {
    if (ingredient != kNoIngredient) out.push_back(ingredient);
  }
}

bool IsSkippedIngredient(int32_t potion, int32_t ingredient) {
  return IsPotion(potion) && RowHolds(SkippedIngredients[potion], ingredient);
}

// Adds to what the set already holds, so calls for several potions build up a union without
// duplicates. The set orders by index, not by slot: potion 7 stores 39 before 32, but a walk over
// the set meets 32 first.
void GetSkippedIngredients(int32_t potion, std::set<int32_t>& out) {
  if (!IsPotion(potion)) return;
  for (int32_t ingredient : SkippedIngredients[potion]) {
    if (ingredient != kNoIngredient) out.insert(ingredient);
  }
}

int32_t PotionToLabVisit(int32_t potion) {
  // The answer for an unknown potion is -1 and not 0, because 0 is a real lab visit.
  return IsPotion(potion) ? kPotionLabVisits[potion] : -1;
}

// Accepts either an item name or a cursor name. The item column is searched in full before the
// cursors: "LAB_CORKCURSOR" is found as item 17, while "LAB_BOWLCURSOR" is found only in the
// second column, at 16. Null and empty names are turned away first, so a blank entry can never
// count as a match.
int32_t FindLabIngredient(const char* name) {
  if (name == nullptr || name[0] == 0) return kNoIngredient;
  for (const char* const* column : {LabIngredientItems, LabIngredientCursors}) {
    for (int32_t i = 0; i < kIngredientCount; ++i) {
      // The views compare the text rather than the pointers and, unlike FindName, take case into
      // account.
      if (std::string_view(column[i]) == std::string_view(name)) return i;
    }
  }
  return kNoIngredient;
}

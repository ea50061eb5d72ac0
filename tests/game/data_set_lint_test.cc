// The whole data set, as the build lays it out, checked for the names its
// readers look up: every file a layer file names is there, no two pictures
// of a layer share a file (the game registers a picture once by its path),
// every scene the story visits has its two files and a picture for each
// object, every visit's activities name objects of their scene and
// ingredients and potions the tables know, a search has twelve entries to
// offer, a gathering's pieces are one ingredient, every conversation line's
// face and voice are declared, every click text is for an object that some
// scene holds, and every scene's layer declares what the play layer and the
// scene's music look up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/xml_reading.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "play/screens/scene_music.h"
#include "runtime/resources/resource_names.h"

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A game path ("Data\Adventures\BMB_Scene.xml") as the key of the folder's
// file set: forward slashes, small letters, as the game finds files.
std::string Key(const std::string& path) {
  std::string key = Lower(path);
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

class DataSet {
 public:
  DataSet() {
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = entry.path().lexically_relative(root_).generic_string();
      files_.emplace(Key(relative), relative);
    }
  }
  bool Has(const std::string& path) const { return files_.count(Key(path)) != 0; }
  // The game paths of the files whose path starts and ends so.
  std::vector<std::string> Files(const std::string& prefix, const std::string& suffix) const {
    std::vector<std::string> found;
    for (const auto& [key, file] : files_) {
      if (key.starts_with(Key(prefix)) && key.ends_with(Key(suffix))) found.push_back(file);
    }
    return found;
  }
  CSMXMLNode Read(const std::string& path) const {
    auto file = files_.find(Key(path));
    if (file == files_.end()) return CSMXMLNode();
    std::ifstream in(root_ / file->second, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return XMLDocumentRoot(CSMXMLNode::ParseString(text.str().c_str()));
  }

 private:
  const fs::path root_ = ZANDRIC_GAME_FOLDER;
  std::map<std::string, std::string> files_;  // key -> the file's own path
};

// A layer file and everything it includes: the ids it declares and the
// files it names, with the file each was named in.
struct LayerTree {
  std::set<std::string> ids;
  std::vector<std::pair<std::string, std::string>> sources;  // (src, naming file)
  std::map<std::string, std::string> picture_files;          // picture file -> id
  std::vector<std::string> faults;
};

void WalkElements(const CSMXMLNode& node, const std::string& file, const DataSet& data, LayerTree& tree,
                  std::set<std::string>& seen);

void WalkLayerFile(const std::string& file, const DataSet& data, LayerTree& tree,
                   std::set<std::string>& seen) {
  if (!seen.insert(Key(file)).second) return;
  WalkElements(data.Read(file), file, data, tree, seen);
}

void WalkElements(const CSMXMLNode& node, const std::string& file, const DataSet& data, LayerTree& tree,
                  std::set<std::string>& seen) {
  for (int i = 0; i < node.GetChildCount(); ++i) {
    const CSMXMLNode child = node.GetChild(i);
    const char* id = child.GetAttribute("ID");
    const char* src = child.GetAttribute("Src");
    if (id != nullptr && id[0] != 0) tree.ids.insert(id);
    if (src != nullptr && src[0] != 0) {
      tree.sources.emplace_back(src, file);
      if (NameIs(child, "Include")) WalkLayerFile(src, data, tree, seen);
      if (NameIs(child, "Image") && id != nullptr) {
        auto [place, fresh] = tree.picture_files.emplace(Key(src), id);
        if (!fresh && place->second != id) {
          tree.faults.push_back(std::string(id) + " and " + place->second + " share the picture " + src);
        }
      }
    }
    WalkElements(child, file, data, tree, seen);
  }
}

LayerTree ReadLayerTree(const std::string& file, const DataSet& data) {
  LayerTree tree;
  std::set<std::string> seen;
  WalkLayerFile(file, data, tree, seen);
  return tree;
}

// A file a layer file names is found from the game folder or, as the
// shared documents write it, from the naming file's own folder.
bool SourceFound(const DataSet& data, const std::string& src, const std::string& naming_file) {
  if (data.Has(src)) return true;
  const std::string folder = Key(naming_file).substr(0, Key(naming_file).find_last_of('/') + 1);
  return data.Has(folder + src);
}

struct SceneObject {
  std::string type;
  std::string display;
  int active_visit = -1;  // 1-based, as the file writes it
  int group = 0;
};

std::map<std::string, SceneObject> ReadSceneObjects(const DataSet& data, const std::string& file) {
  std::map<std::string, SceneObject> objects;
  std::vector<CSMXMLNode> open{data.Read(file)};
  while (!open.empty()) {
    CSMXMLNode node = open.back();
    open.pop_back();
    for (int i = 0; i < node.GetChildCount(); ++i) {
      const CSMXMLNode child = node.GetChild(i);
      open.push_back(child);
      if (!NameIs(child, "Object") || child.GetAttribute("ID") == nullptr) continue;
      SceneObject& object = objects[child.GetAttribute("ID")];
      object.type = child.GetAttribute("Type") ? child.GetAttribute("Type") : "";
      object.display = child.GetAttribute("Display") ? child.GetAttribute("Display") : "";
      // "0" and "1" both name the first visit; a negative one names none.
      if (const char* visit = child.GetAttribute("ActiveVisit")) {
        const int number = std::atoi(visit);
        object.active_visit = number == 0 ? 1 : number;
      }
      if (const char* group = child.GetAttribute("Group")) object.group = std::atoi(group);
    }
  }
  return objects;
}

// What the play layer and the play screen look up in every scene's layer
// (with Data\Global.xml, which every layer sees). A scene with a script adds
// a row of the names its script uses.
const std::vector<std::string> kPlayLayerNames = {
    "POINT_SCENE_DIMENSIONS",
    "COLOR_HALO",
    "INT_HALO_SIZE",
    "INT_HALO_WEIGHT",
    "INT_HALO_INNERGLOW",
    "PE_ADVENTURE_SELECTION",
    "PE_MISSED_CLICK_PENALTY",
    "PE_CONVERSATION",
    "ANI_TEXT_POPUP",
    "IMG_ZOOM_FRAME_LG_LEFT",
    "IMG_ZOOM_FRAME_LG_RIGHT",
    "IMG_ZOOM_FRAME_LG_TOP",
    "IMG_ZOOM_FRAME_LG_BOTTOM",
    "IDR_OGG_BAD_CLICK",
    "IDR_OGG_CURSOR_EXPLODE",
    "IDR_OGG_BOOK_PAGE",
};
const std::map<std::string, std::vector<std::string>> kSceneScriptNames = {
    // What the lab layer looks up in every visit's layer.
    {"LAB",
     {"STRING_HINT_TEXT", "PE_POTIONRESET", "PE_POTIONRESET_HELDOBJECT", "PE_LAB_HEARTHGLOW", "PE_KETTLESTEAM",
      "IDR_OGG_MYSTERIOUS_CARD", "IDR_OGG_POTION_EXPLODE", "LAB_ANI_MYSTERIOUSCARDPRESENT",
      "LAB_ANI_MYSTERIOUSCARDPRESENTTEXT", "LAB_ANI_BLANKCARDFADEIN", "LAB_ANI_LITTLEGNOMEFACTSPRESENT",
      "LAB_ANI_MYSTERIOUSBOOKPRESENTTEXT", "LAB_ANI_TROUBLEWITHDRAGONSPRESENT",
      // The map's glow at the end of a visit.
      "ANI_LAB_MAP_GLOW"}},
    // Adalwyn Abbey's script: objects, animations, the emitter, sounds.
    {"ADA",
     {"ADA_KEY", "ADA_DOORLOCKED", "ADA_LOCK", "ADA_DOOROPEN", "ADA_PINKEGG", "ADA_GREENEGG", "ADA_BLUEEGG",
      "ADA_NESTPINK", "ADA_NESTGREEN", "ADA_NESTBLUE", "ADA_PARROTPINKUPSET01", "ADA_PARROTPINKUPSET02",
      "ADA_PARROTPINKTAIL01", "ADA_PARROTGREENUPSET01", "ADA_PARROTGREENUPSET02", "ADA_PARROTBLUEUPSET01",
      "ADA_PARROTBLUEUPSET02", "ADA_PARROTSPINKCALM", "ADA_PARROTSGREENCALM", "ADA_PARROTBLUECALM",
      "ADA_WATERMASK", "ADA_FISHFOOD", "ADA_FISHINGNET", "ADA_FISH01", "ADA_FISH02", "ADA_FISH03",
      "ADA_FISHHAUL", "ADA_FLAMINGOFLUSTERED02", "ADA_FLAMINGOSLEEPING02", "ADA_ANI_UNLOCK", "ADA_ANI_FISHFOOD",
      "ADA_ANI_FISH_SCOOP", "ADA_PE_FISHFOOD", "IDR_OGG_ADA_START", "IDR_OGG_ADA_BIRDS1", "IDR_OGG_ADA_BIRDS2",
      "IDR_OGG_KEYTURN", "IDR_OGG_DRAWER", "IDR_OGG_ADA_HAPPY_PARROT", "IDR_OGG_SMALL_SPLASH",
      "IDR_OGG_ADA_HAPPY_FLAMINGO"}},
    // The library's script: objects, animations, the emitter, sounds.
    {"CCL",
     {"CCL_MARBLES", "CCL_TRICKMARBLE", "CCL_LOADEDDICE", "CCL_CROOKEDCUE", "CCL_TURKEYLEG", "CCL_JACKAL01",
      "CCL_JACKAL02", "CCL_JACKALHOWLING02", "CCL_COYOTE01", "CCL_COYOTE02", "CCL_COYOTEHOWLING01", "CCL_DINGO01",
      "CCL_DINGO02", "CCL_DINGOHOWLING02", "CCL_MOCKINGBIRD", "CCL_MARBLE01", "CCL_MARBLE02", "CCL_MARBLE03",
      "CCL_MARBLEEND01", "CCL_MARBLEEND02", "CCL_MARBLEEND03", "CCL_MARBLEEND04", "CCL_NORMALDICE",
      "CCL_DICEROLLED", "CCL_NORMALCUE", "CCL_BALL01", "CCL_BALL02", "CCL_KIDUHIDING", "CCL_KIDUCURIOUS",
      "CCL_KIDUCRATE", "CCL_CRATE", "CCL_CRATELID", "CCL_CRATECLOSED", "CCL_TURKEYBAIT", "CCL_ANI_TRICKMARBLE",
      "CCL_ANI_MARBLE01", "CCL_ANI_MARBLE02", "CCL_ANI_MARBLE03", "CCL_ANI_DICEANI", "CCL_ANI_DICEANI2",
      "CCL_ANI_BALL01", "CCL_ANI_BALL02", "CCL_ANI_PLAYCUE", "CCL_ANI_PRESENTTEXT", "CCL_ANI_PRESENTKIDU",
      "CCL_PE_MOCKINGBIRDSONG", "IDR_OGG_MARBLES_HITTING", "IDR_OGG_DICE_ROLLING", "IDR_OGG_JACKAL",
      "IDR_OGG_COYOTE", "IDR_OGG_DOGBARK", "IDR_OGG_WINDOW_OPEN_3", "IDR_OGG_INGREDIENT_ACQUIRED"}},
    // Meadow Dairy's two adventures.
    {"MDD",
     {"MDD_CLONESHALT", "MDD_BRIDGE", "MDD_POTIONCARD", "MDD_MISCHIEFASLEEP", "MDD_MISCHIEFHALT",
      "MDD_MISCHIEFSTAND", "MDD_SHADOWOL", "MDD_CLONEHALT01OL", "MDD_MISCHIEFFIGHT", "MDD_CLONEFIGHT01",
      "MDD_CLONEFIGHT02", "MDD1_ANI_PRESENTTEXT1", "MDD1_ANI_PRESENTCARD", "PE_MDD_HOIPOLLOI", "MDD_PE_CRYUNCLE",
      "IDR_OGG_MAGICAL_BLOOM", "IDR_OGG_POTION_EXPLOSION_1", "IDR_OGG_POTION_EXPLOSION_2",
      "IDR_OGG_ANGRY_VOICES"}},
    // The quarter-master's stores and the sea nook: objects, animations, sounds.
    {"QMA",
     {"QMA_POTIONCARD", "QMA_QUARTERSTANDING", "QMA_QUARTERSLEEPING", "QMA_LOLLIPOP", "QMA_LILAC10OL",
      "QMA_LILAC10ADV", "QMA_ANI_PRESENTTEXT1", "QMA_ANI_PRESENTCARD", "IDR_OGG_MAGICAL_BLOOM"}},
    {"SCN",
     {"SCN_SABER", "SCN_SUBMERSIBLE", "SCN_SEAWEEDTANGLED", "SCN_NEREID01", "SCN_NEREID02", "SCN_MIRRORMASK",
      "SCN_NARCISUSSMIRROR", "SCN_REFLECTION", "SCN_ANI_SUBMERSIBLE", "SCN_ANI_SEAWEEDCUT",
      "SCN_ANI_SEAWEEDTANGLED", "SCN_ANI_SABER2", "SCN_ANI_NEREIDTRAPPED01", "SCN_ANI_NEREID01",
      "SCN_ANI_NEREID02", "SCN_ANI_SABER", "SCN_ANI_SABEROL", "IDR_OGG_SCYTHE2", "IDR_OGG_MAGIC"}},
    // Pebble Shore's script.
    {"PRS",
     {"PRS_PRIMROSE", "PRS_PERSNICKETY", "PE_PRS_HOIPOLLOI", "IDR_OGG_POTION_EXPLOSION_1", "IDR_OGG_MAGIC",
      "PRS_APRIMROSE01", "PRS_PRIMROSE01HELD", "PRS_POT01", "PRS_POT01PR", "PRS_APRIMROSE02", "PRS_PRIMROSE02HELD", "PRS_POT02", "PRS_POT02PR", "PRS_APRIMROSE03", "PRS_PRIMROSE03HELD", "PRS_POT03", "PRS_POT03PR", "PRS_APRIMROSE04", "PRS_PRIMROSE04HELD", "PRS_POT04", "PRS_POT04PR", "PRS_APRIMROSE05", "PRS_PRIMROSE05HELD", "PRS_POT05", "PRS_POT05PR", "PRS_APRIMROSE06", "PRS_PRIMROSE06HELD", "PRS_POT06", "PRS_POT06PR", "PRS_APRIMROSE07", "PRS_PRIMROSE07HELD", "PRS_POT07", "PRS_POT07PR", "PRS_APRIMROSE08", "PRS_PRIMROSE08HELD", "PRS_POT08", "PRS_POT08PR", "PRS_APRIMROSE09", "PRS_PRIMROSE09HELD", "PRS_POT09", "PRS_POT09PR", "PRS_APRIMROSE10", "PRS_PRIMROSE10HELD", "PRS_POT10", "PRS_POT10PR", "PRS_APRIMROSE11", "PRS_PRIMROSE11HELD", "PRS_POT11", "PRS_POT11PR", "PRS_APRIMROSE12", "PRS_PRIMROSE12HELD", "PRS_POT12", "PRS_POT12PR"}},
    // Hazelspring's script.
    {"HSP",
     {"HSP_PAPERANDCHARCOAL", "HSP_JUMBLEDSYMBOLS", "HSP_TEAPOT", "HSP_SYMBOLS", "HSP_COMPARTMENT",
      "HSP_LIGHTNINGASH", "HSP_LIGHTENINGASHOL", "HSP_HATPLACED", "HSP_WAND", "HSP_SPELLMANCUP", "HSP_SPELLBOOK",
      "HSP_GLASSES", "HSP_SPELLMAN", "HSP_SPELLMANBOOK", "HSP_RIGHTHANDWAND", "HSP_RIGHTHANDREST", "HSP_HATINHAND",
      "HSP_HATREVEAL", "HSP_HATREVEALOL", "HSP_POTIONCARD", "HSP_LEFTHANDREST", "HSP_LEFTHATHAND", "HSP_STONE01",
      "HSP_STONE02", "HSP_STONE03", "HSP_STONE04", "HSP_SYMBOL01", "HSP_SYMBOL02", "HSP_SYMBOL03", "HSP_SYMBOL04",
      "HSP_PAPERANI00", "HSP_PAPERANI01", "HSP_PAPERANI02", "HSP_PAPERANI03", "HSP_RUNE02BOTTOM",
      "HSP_RUNE03BOTTOM", "HSP_RUNE04BOTTOM", "HSP_RUNE01BOTTOM", "HSP_RUNE043RD", "HSP_RUNE013RD",
      "HSP_RUNE023RD", "HSP_RUNE033RD", "HSP_RUNE012ND", "HSP_RUNE022ND", "HSP_RUNE032ND", "HSP_RUNE042ND",
      "HSP_RUNE03TOP", "HSP_RUNE04TOP", "HSP_RUNE01TOP", "HSP_RUNE02TOP", "HSP_ANI_STONE01", "HSP_ANI_STONE02",
      "HSP_ANI_STONE03", "HSP_ANI_STONE04", "HSP_ANI_PAPERKETTLE", "HSP_ANI_RUNESREVEALED",
      "HSP_ANI_SYMBOL01REVEAL", "HSP_ANI_SYMBOL02REVEAL", "HSP_ANI_SYMBOL03REVEAL", "HSP_ANI_SYMBOL04REVEAL",
      "HSP1_ANI_PRESENTTEXT1", "HSP1_ANI_PRESENTCARD", "HSP_ANI_WAND", "HSP1_PE_RUNEGLOW1", "HSP1_PE_RUNEGLOW2",
      "HSP1_PE_RUNEGLOW3", "HSP1_PE_RUNEGLOW4", "HSP4_PE_SPELL", "HSP1_PE_RUBBING1", "HSP1_PE_RUBBING2",
      "HSP1_PE_RUBBING3", "HSP1_PE_RUBBING4", "IDR_OGG_RUBBING", "IDR_OGG_ROCKGRINDING", "IDR_OGG_MAGIC",
      "IDR_OGG_MAGICAL_BLOOM", "IDR_OGG_WINDOW_OPEN_3", "IDR_OGG_MAGIC_FIZZLE"}},
    // Rosestone Manor's script.
    {"RSM",
     {"RSM_RAVENTHIEF", "RSM_RAVENPERCH", "RSM_RAVENCURIOUS", "RSM_RAVENCAGED", "RSM_RESTLESSBODY", "RSM_KEY",
      "RSM_CAGECLOSED", "RSM_CAGEOPEN", "RSM_CAGEOPENMASK", "RSM_BUTTERFLY01", "RSM_BUTTERFLY02", "RSM_BUTTERFLY03",
      "RSM_BUTTERFLY04", "RSM_STATUE", "RSM_JADEEYE", "RSM_EMPTYEYE", "RSM_HOIPOLLOI", "RSM_POTIONCARD",
      "RSM_ANI_BUTTERFLY01", "RSM_ANI_BUTTERFLY02", "RSM_ANI_BUTTERFLY03", "RSM_ANI_BUTTERFLY04",
      "RSM_ANI_HOIPOLLOI_DROP", "RSM_ANI_HOIPOLLOI_OL", "PE_FORGETDAZE", "IDR_OGG_KEYTURN", "IDR_OGG_CHINK",
      "IDR_OGG_CLUNKCHUNK", "IDR_OGG_CROW", "IDR_OGG_FLAPPING"}},
    // Troll Bridge's script.
    {"TRB",
     {"TRB_KEY", "TRB_DOOR", "TRB_KEYLOCKOL", "TRB_UNFINISHEDPROJECT", "TRB_ANGRYTROLL", "TRB_HAPPYTROLL",
      "TRB_ANI_UNLOCK", "TRB_ANI_OWLOL", "IDR_OGG_KEYTURN", "IDR_OGG_WINDOW_OPEN_2"}},
    // The Frog and Firkin's script.
    {"BFI",
     {"BFI_UNDERTABLE", "BFIP_FROGPILE", "BFI_WAITRESS", "BFIP_FROGSTART01", "BFIP_FROGSTART02",
      "BFIP_FROGSTART03", "BFIP_FROGSTART04", "BFIP_FROGSTART05", "BFIP_FROGSTART06", "BFIP_FROGSTART07",
      "BFIP_FROGLOOK01", "BFIP_FROGLOOK02", "BFIP_FROGLOOK03", "BFIP_FROGLOOK04", "BFIP_FROGLOOK05",
      "BFIP_FROGLOOK06", "BFIP_FROGLOOK07", "BFIP_ANI_ZOOM_IN", "BFIP_ANI_GIDDYGREEDY", "BFI3_ANI_THWACK",
      "PE_SHRINKPOOF", "PE_BFIP_GIDDYGREEDY", "PE_BFIP_THWACK", "IDR_OGG_POTION_SHRINK_SHRANK_SHRUNK",
      "IDR_OGG_MAGIC", "IDR_OGG_CLUNKCHUNK", "IDR_OGG_GLOOP"}},
    // Bramblethorn Gate's script.
    {"BTG",
     {"BTG_CAPTAINSTART", "BTG_SHIP", "BTG_CAPTAINNOTE", "BTG_CAPTAINSMILE", "BTG_WIZARDSTART", "BTG_WAND",
      "BTG_WIZARDNOTE", "BTG_WIZARDSMILE", "BTG_KNIGHTSTART", "BTG_DAMSEL", "BTG_KNIGHTNOTE", "BTG_KNIGHTSMILE",
      "BTG_FAWNSTART", "BTG_FLUTE", "BTG_FAWNNOTE", "BTG_FAWNSMILE", "BTG_MONKNOTE", "BTG_MONKOPEN",
      "BTG_PARCHMENT", "BTG_LOSTKIDU", "BTG_BUNNYDROP", "BTG_BUNNYNOTE", "BTG_BRAMBLEFACE", "BTG_KIDUINV",
      "BTG_KIDU", "BTG_BRAMBLESTART", "BTG_BRAMBLEHAPPY", "BTG_CAVEMASK", "BTG2_ANI_PARCHMENT",
      "BTG2_ANI_TEXTFADE", "BTG2_AS_TEXTFADEOUT", "BTG2_AS_PARCHMENTFADEOUT", "IDR_OGG_MAGIC_SIZZLE",
      "IDR_OGG_MAGIC"}},
    // The Crescent Loft's script.
    {"CCW",
     {"CCW_WOLFHOWL01", "CCW_WOLFHOWL02", "CCW_WOLFHOWL03", "CCW_WOLFHOWL04", "CCW_WOLFHOWL05",
      "CCW_WOLFHOWL06", "CCW_WOLFHOWL07", "CCW_WOLFHOWL08", "CCW_WOLFHOWL09", "CCW_WOLFHOWL10",
      "CCW_WOLFHOWL11", "CCW_WOLFHOWL12", "CCW_WOLF01", "CCW_WOLF02", "CCW_WOLF03", "CCW_WOLF04", "CCW_WOLF05",
      "CCW_WOLF06", "CCW_WOLF07", "CCW_WOLF08", "CCW_WOLF09", "CCW_WOLF10", "CCW_WOLF11", "CCW_WOLF12",
      "CCW_HONEYLIDON", "CCW_HONEYLIDOFF", "CCW_HONEYPOURING", "CCW_MOONTOP", "CCW_MOONBOTTOM", "CCW_MOONDULL",
      "CCW_FULLMOON", "CCW_MOONPLACED", "CCW_WINDOW", "CCW_SPRITEFLY", "CCW_SPRITESITTING", "CCW_ACE",
      "CCW_ANI_SPRITESITTING", "CCW_ANI_SPRITEFLY", "CCW_ANI_PRESENTTEXT1", "CCW_ANI_PRESENTCARD",
      "PE_CCW_SPRITEGLOW", "PE_CCW_MOONGLOW", "IDR_OGG_THICK_POUR", "IDR_OGG_COYOTE", "IDR_OGG_MAGICAL_BLOOM"}},
    // The dark cave's and the lit cave's scripts.
    {"BDD", {"IDR_OGG_LIGHTMATCH"}},
    {"BDL",
     {"BDL_DOORCLOSED", "BDL_DOOROPEN", "BDL_RABBIT", "BDL_RABBITSHADOW", "BDL_BIRDFEADER", "BDL_RUGFLAT",
      "BDL_RUGCURLED", "BDL_DOGSLEEPING", "BDL_DOGWALKING", "BDL_KEY", "BDL_BINLOCK", "BDL_SEEDBIN",
      "BDL_LIDCLOSED", "BDL_LIDOPEN", "BDL_SEEDSCOOP", "BDL_SCOOPOFSEEDS", "BDL_BIRDSEED", "BDL_SWIFTNEST01",
      "BDL_SWIFTNEST02", "BDL_SWIFTNEST03", "BDL_SWIFTNEST04", "BDL_SWIFTNEST05", "BDL_SWIFTNEST06",
      "BDL_SWIFTNEST07", "BDL_SWIFTNEST08", "BDL_SWIFTNEST09", "BDL_SWIFTNEST10", "BDL_SWIFTNEST11",
      "BDL_SWIFTNEST12", "BDL_SWIFTNEST13", "BDL_SWIFTNEST14", "BDL_SWIFTNEST15", "BDL_SWIFTNEST16",
      "BDL_SWIFTNEST17", "BDL_SWIFTNEST18", "BDL_NEST01ADV", "BDL_NEST02ADV", "BDL_NEST03ADV", "BDL_NEST04ADV",
      "BDL_NEST05ADV", "BDL_NEST06ADV", "BDL_NEST07ADV", "BDL_NEST08ADV", "BDL_NEST09ADV", "BDL_NEST10ADV",
      "BDL_NEST11ADV", "BDL_NEST12ADV", "BDL_NEST13ADV", "BDL_NEST14ADV", "BDL_NEST15ADV", "BDL_NEST16ADV",
      "BDL_NEST17ADV", "BDL_NEST18ADV", "BDL_SWIFTFEEDER01", "BDL_SWIFTFEEDER02", "BDL_SWIFTFEEDER03",
      "BDL_SWIFTFEEDER04", "BDL_SWIFTFEEDER05", "BDL_SWIFTFEEDER06", "BDL_SWIFTFEEDER07", "BDL_SWIFTFEEDER08",
      "BDL_ANI_STOVELIGHTRAYS", "BDL_ANI_UNLOCK_BIN", "BDL_ANI_POUR_SEEDS", "IDR_OGG_CHINK",
      "IDR_OGG_MAGICAL_BLOOM", "IDR_OGG_KEYTURN", "IDR_OGG_DRAWER", "IDR_OGG_DOGBARK", "IDR_OGG_FLAPPING"}},
};

// The objects every lab visit's scene holds (with Data\Lab\LAB_Scene.xml),
// besides the shelf and cursor objects and the cards of the tables.
const char* const kLabObjects[] = {
    "LAB_TABLE",    "LAB_POT",          "LAB_MAP",           "LAB_BOOKOPEN",           "LAB_BOOKCLOSED",
    "LAB_BOOK02",   "LAB_WEB01",        "LAB_WEB02",         "LAB_WEB03",              "LAB_WEB04",
    "LAB_WEB05",    "LAB_WEB06",        "LAB_WEB07",         "LAB_WEB08",              "LAB_WEB09",
    "LAB_WEB10",    "LAB_ATOMIZER",     "LAB_CORKCURSOR",    "LAB_BLANKCARD",          "LAB_TREASUREGUIDE",
    "LAB_TROUBLEWITHDRAGONS", "LAB_MMGBEEHIVE", "LAB_TEACUP", "LAB_CCWBELLOWS", "LAB_QMAGRUGACHHAMMER",
    "LAB_HTHSUGGESTIBLELACE", "LAB_HSPWIZARDHAT",
};

// The files the lab opens, and the texts and conversation it shows.
const char* const kLabFiles[] = {"Data\\Lab\\LAB_Scene.xml", "Data\\LabIngredientReveal.xml",
                                 "Data\\PotionReveal.xml",     "Data\\PotionCard.xml",
                                 "Data\\PotionCardInfo.xml",   "Data\\Book.xml",
                                 "Data\\HintPotionReset.xml",  "Data\\LGF_Book.xml",
                                 "Data\\TWD_Book.xml"};

const char* const kRewardIngredient = "Ingredient";
const char* const kRewardPotions[] = {"PotionCard", "Potion", "InProgressPotion"};

class DataSetLint : public ::testing::Test {
 protected:
  void SetUp() override {
    SetResourceNameTableFiller(&FillResourceNameTable);
    RegisterResourceNames();
    visits_ = data_.Read("Data\\SceneVisits.xml");
    ASSERT_TRUE(NameIs(visits_, "SceneVisits"));
  }
  // The filler stays: it is the application's own, and the games that
  // later tests start in this process register the table through it.
  void TearDown() override { ResetResourceNames(); }
  // The codes of the scenes the story visits, and their visits in order.
  std::map<std::string, std::vector<CSMXMLNode>> VisitsByScene() const {
    std::map<std::string, std::vector<CSMXMLNode>> scenes;
    for (int i = 0; i < visits_.GetChildCount(); ++i) {
      const CSMXMLNode visit = visits_.GetChild(i);
      if (NameIs(visit, "SceneVisit"))
        scenes[visit.GetAttribute("Scene") ? visit.GetAttribute("Scene") : ""].push_back(visit);
    }
    return scenes;
  }
  static std::string LayerFile(const std::string& code) { return "Data\\Adventures\\" + code + "_Layer.xml"; }
  static std::string SceneFile(const std::string& code) { return "Data\\Adventures\\" + code + "_Scene.xml"; }

  DataSet data_;
  CSMXMLNode visits_;
};

TEST_F(DataSetLint, EveryFileALayerFileNamesIsThereAndNoTwoPicturesShareOne) {
  std::vector<std::string> layer_files = data_.Files("data/", ".xml");
  for (const std::string& inc : data_.Files("data/", ".inc")) layer_files.push_back(inc);
  int layers = 0;
  for (const std::string& file : layer_files) {
    if (!NameIs(data_.Read(file), "Layer")) continue;
    ++layers;
    LayerTree tree = ReadLayerTree(file, data_);
    for (const auto& [src, naming] : tree.sources) {
      EXPECT_TRUE(SourceFound(data_, src, naming)) << naming << " names " << src << ", which is not there";
    }
    for (const std::string& fault : tree.faults) ADD_FAILURE() << file << ": " << fault;
  }
  EXPECT_GT(layers, 50);
}

TEST_F(DataSetLint, EveryVisitedSceneHasItsFilesAndEveryObjectItsPicture) {
  for (const auto& [code, visits] : VisitsByScene()) {
    if (EqualsNoCase(code.c_str(), "LAB")) continue;
    const int32_t scene = FindSceneIndex(code.c_str());
    ASSERT_TRUE(scene < kSceneCount && EqualsNoCase(SceneCodes[scene], code.c_str())) << "no scene " << code;
    ASSERT_TRUE(data_.Has(SceneFile(code))) << SceneFile(code);
    ASSERT_TRUE(data_.Has(LayerFile(code))) << LayerFile(code);
    const LayerTree tree = ReadLayerTree(LayerFile(code), data_);
    for (const auto& [id, object] : ReadSceneObjects(data_, SceneFile(code))) {
      EXPECT_EQ(tree.ids.count(id), 1u) << code << ": " << id << " has no picture in " << LayerFile(code);
    }
  }
}

TEST_F(DataSetLint, EveryActivityNamesWhatItsSceneAndTheTablesHold) {
  for (const auto& [code, visits] : VisitsByScene()) {
    const bool lab = EqualsNoCase(code.c_str(), "LAB");
    const std::map<std::string, SceneObject> objects =
        lab ? std::map<std::string, SceneObject>{} : ReadSceneObjects(data_, SceneFile(code));
    for (const CSMXMLNode& visit : visits) {
      const int index = visit.GetAttribute("Index") ? std::atoi(visit.GetAttribute("Index")) : 0;
      const std::string where = code + " visit " + std::to_string(index);
      ASSERT_GE(index, 1) << where;
      for (int a = 0; a < visit.GetChildCount(); ++a) {
        const CSMXMLNode activity = visit.GetChild(a);
        const bool hidden = NameIs(activity, "HiddenObject");
        const bool gathering = NameIs(activity, "IngredientCollection");
        if (!hidden && !gathering && !NameIs(activity, "Adventure")) continue;
        if (const char* ingredient = activity.GetAttribute(kRewardIngredient)) {
          EXPECT_NE(FindIngredientIndex(ingredient), kNoIngredient) << where << ": " << ingredient;
        }
        for (const char* reward : kRewardPotions) {
          if (const char* potion = activity.GetAttribute(reward)) {
            EXPECT_NE(PotionIndexByName(potion), kNoPotion) << where << ": " << potion;
          }
        }
        if (lab) continue;
        for (int c = 0; c < activity.GetChildCount(); ++c) {
          const CSMXMLNode item = activity.GetChild(c);
          const char* id = item.GetAttribute("ID");
          if (id == nullptr) continue;
          auto object = objects.find(id);
          ASSERT_NE(object, objects.end()) << where << " names " << id << ", which " << code << " lacks";
          if (NameIs(item, "VisibleAdventureItem")) {
            EXPECT_EQ(object->second.type, "ADVENTURE") << where << ": " << id;
          }
        }
        int entries = 0, pieces = 0;
        std::set<std::string> names;
        for (const auto& [id, object] : objects) {
          if (object.type != "COLLECTION" || object.display.empty() || object.active_visit != index) continue;
          entries += object.group <= 1;
          ++pieces;
          names.insert(object.display);
        }
        if (hidden) {
          EXPECT_GE(entries, 12) << where << ": a search needs twelve entries to offer";
        }
        if (gathering) {
          const char* sample = activity.GetAttribute("SampleObjectID");
          ASSERT_NE(sample, nullptr) << where;
          auto object = objects.find(sample);
          ASSERT_NE(object, objects.end()) << where << ": " << sample;
          EXPECT_EQ(object->second.active_visit, index) << where << ": " << sample;
          EXPECT_EQ(object->second.group, 1) << where << ": the sample leads the pieces";
          EXPECT_EQ(names, std::set<std::string>{object->second.display})
              << where << ": a gathering's pieces are one ingredient";
          EXPECT_GE(pieces, 2) << where;
          const char* ingredient = activity.GetAttribute(kRewardIngredient);
          ASSERT_NE(ingredient, nullptr) << where;
          const int32_t card = rid::IMG_INGREDIENT_CARD_ANGELICA + FindIngredientIndex(ingredient);
          EXPECT_EQ(ReadLayerTree("Data\\InventorySmall.xml", data_).ids.count(GetResourceName(card)), 1u)
              << where << ": the ingredient panel has no card for " << ingredient;
        }
      }
    }
  }
}

TEST_F(DataSetLint, ConversationsAndClickTextsNameWhatTheDataHolds) {
  std::set<std::string> declared;
  for (const std::string& file : data_.Files("data/", ".xml")) {
    if (!NameIs(data_.Read(file), "Layer")) continue;
    const LayerTree tree = ReadLayerTree(file, data_);
    declared.insert(tree.ids.begin(), tree.ids.end());
  }
  int lines = 0;
  for (const auto& [code, visits] : VisitsByScene()) {
    for (const CSMXMLNode& visit : visits) {
      for (int c = 0; c < visit.GetChildCount(); ++c) {
        const CSMXMLNode conversation = visit.GetChild(c);
        if (!NameIs(conversation, "Conversation")) continue;
        EXPECT_GT(conversation.GetChildCount(), 0) << conversation.GetAttribute("ID") << " says nothing";
        for (int l = 0; l < conversation.GetChildCount(); ++l) {
          const CSMXMLNode line = conversation.GetChild(l);
          ++lines;
          for (const char* attribute : {"FaceImageID", "SoundID"}) {
            if (const char* name = line.GetAttribute(attribute)) {
              EXPECT_EQ(declared.count(name), 1u) << conversation.GetAttribute("ID") << ": " << name;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(lines, 0);

  std::set<std::string> scene_objects;
  for (const std::string& file : data_.Files("data/", "_scene.xml")) {
    for (const auto& [id, object] : ReadSceneObjects(data_, file)) scene_objects.insert(id);
  }
  const CSMXMLNode texts = data_.Read("Data\\AdventureText.xml");
  ASSERT_TRUE(NameIs(texts, "AdventureText"));
  std::set<std::string> strings;
  for (int i = 0; i < texts.GetChildCount(); ++i) {
    const CSMXMLNode node = texts.GetChild(i);
    for (int s = 0; s < node.GetChildCount(); ++s) {
      if (NameIs(node.GetChild(s), "String")) strings.insert(node.GetChild(s).GetAttribute("ID"));
    }
  }
  for (int i = 0; i < texts.GetChildCount(); ++i) {
    const CSMXMLNode node = texts.GetChild(i);
    if (!NameIs(node, "Object")) continue;
    const std::string id = node.GetAttribute("ID") ? node.GetAttribute("ID") : "";
    EXPECT_EQ(scene_objects.count(id), 1u) << "a click text for " << id << ", which no scene holds";
    for (int s = 0; s < node.GetChildCount(); ++s) {
      if (const char* string = node.GetChild(s).GetAttribute("ID")) {
        EXPECT_EQ(strings.count(string), 1u) << id << " names the text " << string;
      }
    }
  }
}

TEST_F(DataSetLint, EveryVisitedSceneDeclaresWhatItsPlayLayerAndMusicLookUp) {
  const LayerTree global = ReadLayerTree("Data\\Global.xml", data_);
  for (const auto& [code, visits] : VisitsByScene()) {
    if (EqualsNoCase(code.c_str(), "LAB")) continue;
    LayerTree tree = ReadLayerTree(LayerFile(code), data_);
    tree.ids.insert(global.ids.begin(), global.ids.end());
    std::vector<std::string> names = kPlayLayerNames;
    if (auto script = kSceneScriptNames.find(code); script != kSceneScriptNames.end()) {
      names.insert(names.end(), script->second.begin(), script->second.end());
    }
    for (size_t visit = 0; visit < visits.size(); ++visit) {
      const SceneMusic music = ChooseSceneMusic(FindSceneIndex(code.c_str()), static_cast<int32_t>(visit));
      for (const std::vector<int32_t>* ids : {&music.tracks, &music.ambience, &music.one_shots}) {
        for (int32_t id : *ids) {
          const std::string name = GetResourceName(id);
          // Two one-shots are known only by their number.
          if (!name.empty()) names.push_back(name);
        }
      }
    }
    for (const std::string& name : names) {
      EXPECT_EQ(tree.ids.count(name), 1u) << LayerFile(code) << " does not declare " << name;
    }
  }
}

// Every lab visit: its two files, what the lab layer and the play layer
// look up in its layer, the objects of the lab and of the tables in its
// scene with a picture each, the cards of the table; the lab's own files,
// text and conversation.
TEST_F(DataSetLint, EveryLabVisitHoldsWhatTheLabLooksUp) {
  const LayerTree global = ReadLayerTree("Data\\Global.xml", data_);
  std::vector<std::string> objects(std::begin(kLabObjects), std::end(kLabObjects));
  for (int32_t i = 0; i < kIngredientCount; ++i) {
    for (const char* name : {LabIngredientItems[i], LabIngredientCursors[i]}) {
      if (name[0] != 0) objects.push_back(name);
    }
  }
  const std::map<std::string, SceneObject> lab_objects = ReadSceneObjects(data_, "Data\\Lab\\LAB_Scene.xml");
  for (int visit = 0; visit < kLabVisitCount; ++visit) {
    const std::string code = LabFileCodes[visit];
    const std::string layer_file = "Data\\Lab\\" + code + "_Layer.xml";
    const std::string scene_file = "Data\\Lab\\" + code + "_Scene.xml";
    SCOPED_TRACE(layer_file);
    ASSERT_TRUE(data_.Has(layer_file) && data_.Has(scene_file)) << scene_file;
    LayerTree tree = ReadLayerTree(layer_file, data_);
    tree.ids.insert(global.ids.begin(), global.ids.end());
    std::vector<std::string> names = kPlayLayerNames;
    const std::vector<std::string>& lab_names = kSceneScriptNames.at("LAB");
    names.insert(names.end(), lab_names.begin(), lab_names.end());
    for (const std::string& name : names) EXPECT_EQ(tree.ids.count(name), 1u) << "does not declare " << name;
    std::map<std::string, SceneObject> scene = ReadSceneObjects(data_, scene_file);
    scene.insert(lab_objects.begin(), lab_objects.end());
    for (const std::string& object : objects) {
      EXPECT_EQ(scene.count(object), 1u) << scene_file << " and the lab's scene lack " << object;
      EXPECT_EQ(tree.ids.count(object), 1u) << object << " has no picture";
    }
    // The acquired potions' cards are drawn on the table.
    for (const char* card : LabPotionCardItems) EXPECT_EQ(tree.ids.count(card), 1u) << card << " has no picture";
  }
  for (const char* file : kLabFiles) EXPECT_TRUE(data_.Has(file)) << file;
  bool text = false;
  const CSMXMLNode texts = data_.Read("Data\\AdventureText.xml");
  for (int i = 0; i < texts.GetChildCount(); ++i) {
    for (int t = 0; t < texts.GetChild(i).GetChildCount(); ++t) {
      const CSMXMLNode string = texts.GetChild(i).GetChild(t);
      const char* id = string.GetAttribute("ID");
      text = text || (NameIs(string, "String") && id != nullptr && std::string(id) == "CLEAR_POTION");
    }
  }
  EXPECT_TRUE(text) << "no adventure text CLEAR_POTION";
  bool conversation = false;
  const std::map<std::string, std::vector<CSMXMLNode>> scenes = VisitsByScene();
  ASSERT_EQ(scenes.count("LAB"), 1u);
  for (const CSMXMLNode& visit : scenes.at("LAB")) {
    for (int c = 0; c < visit.GetChildCount(); ++c) {
      const char* id = visit.GetChild(c).GetAttribute("ID");
      conversation = conversation || (NameIs(visit.GetChild(c), "Conversation") && id != nullptr &&
                                      std::string(id) == "LAB_CONVO_POTION_USED");
    }
  }
  EXPECT_TRUE(conversation) << "no conversation LAB_CONVO_POTION_USED";
}

// The conversations the lab visits' scripts start, each in its own visit,
// with the pauses at which the scripts wait: without them a visit stalls.
TEST_F(DataSetLint, TheLabVisitsConversationsPauseWhereTheirScriptsWait) {
  struct Wanted {
    int visit;  // 1-based, as the file has it
    const char* conversation;
    int pauses;
  };
  const Wanted wanted[] = {
      {1, "LAB1_CONVO_1", 1},
      {1, "LAB1_CONVO_2", 1},
  };
  const std::vector<CSMXMLNode> lab = VisitsByScene()["LAB"];
  for (const Wanted& w : wanted) {
    SCOPED_TRACE(w.conversation);
    ASSERT_LE(w.visit, static_cast<int>(lab.size()));
    const CSMXMLNode visit = lab[static_cast<size_t>(w.visit - 1)];
    int found = 0;
    int pauses = 0;
    for (int c = 0; c < visit.GetChildCount(); ++c) {
      const CSMXMLNode conversation = visit.GetChild(c);
      const char* id = conversation.GetAttribute("ID");
      if (!NameIs(conversation, "Conversation") || id == nullptr || std::string(id) != w.conversation) continue;
      ++found;
      for (int l = 0; l < conversation.GetChildCount(); ++l) {
        const char* pause = conversation.GetChild(l).GetAttribute("Pause");
        pauses += pause != nullptr && EqualsNoCase(pause, "true");
      }
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(pauses, w.pauses);
  }
}

}  // namespace


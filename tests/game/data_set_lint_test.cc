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

// Folds text to small letters byte by byte, working on its own copy so the caller's string stays
// as it was. The lambda takes an unsigned char because std::tolower is undefined for a negative
// value, which a plain char can hold for a byte above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A game path ("Data\Adventures\BMB_Scene.xml") as the key of the folder's
// file set: forward slashes, small letters, as the game finds files.
std::string Key(const std::string& path) {
  // Both sides of every lookup in DataSet pass through here, so spelling differences in case and
  // slash vanish: the path in the example becomes "data/adventures/bmb_scene.xml". Running a
  // finished key through again gives the same key, which lets callers mix keys and raw paths
  // freely.
  std::string key = Lower(path);
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

// Lists the game folder once, when it is made, and then answers questions about that listing. Has
// and Files work from the map alone, while Read opens the file anew on each call and keeps
// nothing. Files added or removed after construction are not noticed.
class DataSet {
 public:
  // Fills files_ from root_, which is ready by now because member initializers run before the
  // constructor's body. The iterator's throwing form is used, so a game folder that does not exist
  // ends in an exception here instead of an empty set.
  DataSet() {
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      // Folders are passed over, so Has answers false for the path of a folder even when it
      // exists.
      if (!entry.is_regular_file()) continue;
      // The root is cut off by comparing the two paths as text, without asking the disk, and
      // generic_string writes forward slashes on every platform. With the root "/game", the entry
      // "/game/Data/Global.xml" becomes "Data/Global.xml".
      const std::string relative = entry.path().lexically_relative(root_).generic_string();
      // The key serves lookups and the value keeps the file's real spelling, which is needed to
      // open it where the file system tells case apart. If two files differ in case alone, emplace
      // keeps the one met first.
      files_.emplace(Key(relative), relative);
    }
  }
  // True when the path names a regular file of the listing, whatever its case or slashes. The path
  // is taken from the game folder; "." and ".." parts are compared as plain text, not resolved.
  bool Has(const std::string& path) const { return files_.count(Key(path)) != 0; }
  // The game paths of the files whose path starts and ends so.
  std::vector<std::string> Files(const std::string& prefix, const std::string& suffix) const {
    // Results come in key order because the map is sorted, so failures are listed in the same
    // order from run to run.
    std::vector<std::string> found;
    for (const auto& [key, file] : files_) {
      // Prefix and suffix are folded like the keys, so "data/" with "_scene.xml" picks up
      // Data/Adventures/BMB_Scene.xml. What is handed back is the file's own spelling, not the
      // key.
      if (key.starts_with(Key(prefix)) && key.ends_with(Key(suffix))) found.push_back(file);
    }
    return found;
  }
  // Parses a file and returns its root element. A path outside the listing yields a default-made
  // node and no test failure, so a missing file has to be noticed elsewhere, as SourceFound does
  // for the sources of a layer file and the NameIs check in SetUp does for the visits.
  CSMXMLNode Read(const std::string& path) const {
    auto file = files_.find(Key(path));
    if (file == files_.end()) return CSMXMLNode();
    // Opened by the spelling on disk, not by the caller's path, which may differ in case or use
    // backslashes. Binary mode hands the parser the bytes as they are stored, with no line-end
    // translation.
    std::ifstream in(root_ / file->second, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return XMLDocumentRoot(CSMXMLNode::ParseString(text.str().c_str()));
  }

 private:
  // Must stay declared before anything that needs it while the object is being made; the
  // constructor reads it to fill files_.
  const fs::path root_ = ZANDRIC_GAME_FOLDER;
  std::map<std::string, std::string> files_;  // key -> the file's own path
};

// A layer file and everything it includes: the ids it declares and the
// files it names, with the file each was named in.
struct LayerTree {
  // Holds the ID of every element met below the roots, whatever its kind: pictures, animations,
  // emitters, sounds and constants alike. That is why one set can answer all the name checks of
  // the tests. Being a set, it does not tell whether an ID was declared twice.
  std::set<std::string> ids;
  // Each Src is kept as it was written and repeats are kept too. The naming file goes with it
  // because SourceFound may have to look in that file's folder, and because the failure message
  // has to say where the name stands.
  std::vector<std::pair<std::string, std::string>> sources;  // (src, naming file)
  // The file is stored as a key, so two spellings of one path meet in the same entry. The ID is
  // that of the first picture to name the file.
  std::map<std::string, std::string> picture_files;          // picture file -> id
  // Clashes are collected as text here and not reported on the spot, so that the walking functions
  // stay free of test macros and the test can add the name of the layer file it started from.
  std::vector<std::string> faults;
};

// Declared ahead because the two walking functions call each other: a file's elements may include
// another file, whose elements are walked in turn.
void WalkElements(const CSMXMLNode& node, const std::string& file, const DataSet& data, LayerTree& tree,
                  std::set<std::string>& seen);

// Adds one file to the tree unless this walk has been there already. The name passed on to
// WalkElements is the file now being read, so a source found in an included document is booked to
// that document and not to the one that included it.
void WalkLayerFile(const std::string& file, const DataSet& data, LayerTree& tree,
                   std::set<std::string>& seen) {
  // Stops endless recursion when files include each other: if A includes B and B includes A, the
  // second call for A returns here. It also keeps a document included from two places from being
  // walked twice. The key is stored, so a different spelling of the same path counts as the same
  // file.
  if (!seen.insert(Key(file)).second) return;
  WalkElements(data.Read(file), file, data, tree, seen);
}

// Goes depth first through everything below the node. The node itself is not looked at, so an ID
// or Src on a file's root element is not recorded. All findings go into the one tree shared by the
// whole walk.
void WalkElements(const CSMXMLNode& node, const std::string& file, const DataSet& data, LayerTree& tree,
                  std::set<std::string>& seen) {
  for (int i = 0; i < node.GetChildCount(); ++i) {
    const CSMXMLNode child = node.GetChild(i);
    const char* id = child.GetAttribute("ID");
    const char* src = child.GetAttribute("Src");
    // An empty ID counts as no ID. The null test has to come first, since an element without the
    // attribute has no text to look into.
    if (id != nullptr && id[0] != 0) tree.ids.insert(id);
    if (src != nullptr && src[0] != 0) {
      tree.sources.emplace_back(src, file);
      // Elements of the included document are added before the walk goes on with the next element
      // here, so its pictures are the first owners of their files when a later element names the
      // same one.
      if (NameIs(child, "Include")) WalkLayerFile(src, data, tree, seen);
      // Pictures alone are held to one owner for each file; other elements that name a source may
      // repeat it.
      if (NameIs(child, "Image") && id != nullptr) {
        // emplace leaves an existing entry alone and says so through its second value. With ID "A"
        // on "x.png" and then ID "B" on "X.PNG", both fold to one key, the second insert is
        // refused, and the fault reads "B and A share the picture X.PNG". A third picture on that
        // file would be compared with A again.
        auto [place, fresh] = tree.picture_files.emplace(Key(src), id);
        // The same ID on the same file twice is let through: one name for one picture does not
        // clash with itself.
        if (!fresh && place->second != id) {
          tree.faults.push_back(std::string(id) + " and " + place->second + " share the picture " + src);
        }
      }
    }
    // Children are walked whatever the element's kind, so names nested at any depth are found.
    WalkElements(child, file, data, tree, seen);
  }
}

// Starts each walk with an empty record of files seen. If that record were shared between calls, a
// document included by two layer files would be missing from the second tree, and its IDs would be
// reported as undeclared there.
LayerTree ReadLayerTree(const std::string& file, const DataSet& data) {
  LayerTree tree;
  std::set<std::string> seen;
  WalkLayerFile(file, data, tree, seen);
  return tree;
}

// A file a layer file names is found from the game folder or, as the
// shared documents write it, from the naming file's own folder.
bool SourceFound(const DataSet& data, const std::string& src, const std::string& naming_file) {
  // The game folder is tried first, with the path exactly as a game path; the naming file's folder
  // is the fallback.
  if (data.Has(src)) return true;
  // Keeps everything up to and including the last slash: "Data\Shared\A.xml" gives "data/shared/",
  // so the source "b.png" is then looked for as "data/shared/b.png". For a naming file with no
  // slash, find_last_of returns npos, adding 1 wraps to 0, and the folder part is empty, which
  // repeats the first lookup harmlessly.
  const std::string folder = Key(naming_file).substr(0, Key(naming_file).find_last_of('/') + 1);
  return data.Has(folder + src);
}

// What the checks need of one Object element. The defaults stand for attributes the file leaves
// out, so a plain decorative object carries no visit and no group and drops out of the counts of
// searches and gatherings.
struct SceneObject {
  std::string type;
  std::string display;
  // The default of -1 matches no visit, because the activity test insists that visit indexes start
  // at 1.
  int active_visit = -1;  // 1-based, as the file writes it
  // 1 marks the leading piece and higher numbers its followers; 0 means the attribute was absent.
  // The activity test counts both 0 and 1 as something a search can offer.
  int group = 0;
};

// Collects the Object elements of a scene file by their ID, at any depth. It walks with a list of
// open nodes in place of recursion; the order of the walk does not show in the result, because the
// map sorts by ID.
std::map<std::string, SceneObject> ReadSceneObjects(const DataSet& data, const std::string& file) {
  std::map<std::string, SceneObject> objects;
  std::vector<CSMXMLNode> open{data.Read(file)};
  while (!open.empty()) {
    // Taken as a copy, because the next line removes the element and the pushes below may move the
    // vector's storage; a reference would dangle after either.
    CSMXMLNode node = open.back();
    open.pop_back();
    for (int i = 0; i < node.GetChildCount(); ++i) {
      const CSMXMLNode child = node.GetChild(i);
      // Pushed before the test for Object, so that children of every element are reached,
      // including those of grouping elements and of objects without an ID.
      open.push_back(child);
      if (!NameIs(child, "Object") || child.GetAttribute("ID") == nullptr) continue;
      // A repeated ID lands on the same entry instead of making a second one. Type and display are
      // then overwritten, while visit and group change only if the later element states them.
      SceneObject& object = objects[child.GetAttribute("ID")];
      // A std::string must not be made from a null pointer, so an absent attribute is turned into
      // empty text here and on the next line.
      object.type = child.GetAttribute("Type") ? child.GetAttribute("Type") : "";
      object.display = child.GetAttribute("Display") ? child.GetAttribute("Display") : "";
      // "0" and "1" both name the first visit; a negative one names none.
      if (const char* visit = child.GetAttribute("ActiveVisit")) {
        // "3" stays 3 and "-2" stays -2. Text that does not start with a number is read by atoi as
        // 0 and so ends up as the first visit as well.
        const int number = std::atoi(visit);
        object.active_visit = number == 0 ? 1 : number;
      }
      // Absent leaves the default of 0, and so does text that atoi cannot read as a number.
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
// Keyed by the scene's code or, for the lab, by the visit's file code; "LAB" is a row shared by
// all lab visits and is fetched with at(), so taking it out would throw. Keys are compared
// exactly, case included. A code without a row is no failure: its layer is then checked for the
// common names and its music alone, so a mistyped key quietly drops that script's names from the
// check. A name standing in two rows does no harm.
const std::map<std::string, std::vector<std::string>> kSceneScriptNames = {
    // What the lab layer looks up in every visit's layer.
    {"LAB",
     {"STRING_HINT_TEXT", "PE_POTIONRESET", "PE_POTIONRESET_HELDOBJECT", "PE_LAB_HEARTHGLOW", "PE_KETTLESTEAM",
      "IDR_OGG_MYSTERIOUS_CARD", "IDR_OGG_POTION_EXPLODE", "LAB_ANI_MYSTERIOUSCARDPRESENT",
      "LAB_ANI_MYSTERIOUSCARDPRESENTTEXT", "LAB_ANI_BLANKCARDFADEIN", "LAB_ANI_LITTLEGNOMEFACTSPRESENT",
      "LAB_ANI_MYSTERIOUSBOOKPRESENTTEXT", "LAB_ANI_TROUBLEWITHDRAGONSPRESENT",
      // The map's glow at the end of a visit.
      "ANI_LAB_MAP_GLOW"}},
    // Lab visit 2's script: objects, animations, emitters, sounds.
    {"P02",
     {"P02_CUPTABLE", "P02_CRYSTALINCUP", "P02_TEARSINCUP", "P02_CRYSTALANI03", "P02_ANI_COOK_FORGET_ME_NOT",
      "P02_ANI_FORGET_ME_NOT", "P02_ANI_MELT_CRYSTAL0", "P02_ANI_MELT_CRYSTAL1", "P02_ANI_MELT_CRYSTAL2",
      "P02_ANI_MELT_CRYSTAL3", "P02_ANI_POUR_SUGAR", "P02_ANI_SPOONEMPTY_STILL", "P02_ANI_TEACUPFRONT_STILL",
      "P02_ANI_CUPTABLE", "P02_ANI_SUGARANI01", "P02_ANI_SUGARANI02", "P02_ANI_SUGARANI03", "P02_ANI_SUGARANI04",
      "P02_ANI_SPOONEMPTY", "P02_ANI_RESOLVEMAKE01", "P02_ANI_RESOLVEMAKE02", "P02_ANI_RESOLVEMAKE03",
      "P02_ANI_RESOLVEMAKE04", "P02_ANI_TEACUPFRONT", "P02_PE_TEARS_LARGE", "P02_PE_CRYSTALSTEAM", "P02_PE_TEARS",
      "PE_KETTLEBOIL", "IDR_OGG_CHINK", "IDR_OGG_SNIFFING", "IDR_OGG_SINGLEDRIP", "IDR_OGG_OU_ICE",
      "IDR_OGG_DISHES1", "IDR_OGG_WATER_BOIL_1", "LAB_FACE_GNOME"}},
    // Lab visit 3's script.
    {"P03",
     {"P03_THIMBLE", "P03_CATERPILLARFUR", "P03_BEESKNEES", "P03_CHICKWEED01", "P03_CHICKWEED02",
      "P03_THIMBLEWATER", "P03_THIMBLEGOLDWATER", "P03_THIMBLESIDE", "P03_ATOMIZERBOTTOM", "P03_ATOMIZERFULL",
      "P03_IMG_EYEDROPPERFULL", "P03_ANI_FILLEYEDROPPER", "P03_PE_DROPS", "P03_PE_GOLDSTEAM",
      "IDR_OGG_SINGLEDRIP", "IDR_OGG_MAGIC_FIZZLE", "IDR_OGG_THICK_POUR", "LAB_FACE_GNOME"}},
    // Lab visit 4's script.
    {"P04",
     {"P04_LADLESIDE", "P04_LADLEFULL", "P04_EYEOFNEWT", "P04_DEWDROPKETTLE", "P04_CRYSTALKETTLE", "P04_BEEHIVE",
      "P04_BEEHIVEWATER", "P04_BEEHIVEPOTION", "P04_BEEHIVEPOTIONOL", "P04_ANI_LADLE_SCOOP", "P04_ANI_DIPMATCH",
      "P04_ANI_RAISEBLUEMATCH", "ANI_LAB_MYSTERIOUSCARD_FLASH", "P04_PE_DEWDROPS",
      "P04_PE_ASH", "P04_PE_CRYSTAL", "P04_PE_KETTLELIGHTNING", "P04_PE_BEEHIVELIGHTNING", "IDR_OGG_SINGLEDRIP",
      "IDR_OGG_SMALL_SPLASH", "IDR_OGG_MAGIC_SIZZLE", "IDR_OGG_ADD_TO_CAULDRON", "IDR_OGG_LIGHTNING_CRACKLE",
      "IDR_OGG_DRINKS_POURING2", "IDR_OGG_GLOOP", "LAB_FACE_GNOME"}},
    // Lab visit 5's script.
    {"P05",
     {"P05_BEAKER", "P05_BEAKEROL", "P05_WATER", "P05_WATEROL", "P05_UNICORNFLAKES", "P05_DANDELIONTUFT",
      "P05_SEEDS", "P05_MOCKINGBIRDLAND", "P05_MOCKINGBIRDSING", "P05_NOTE01", "P05_NOTE02", "P05_NOTE03",
      "P05_CORK", "P05_BEAKERCURSOR", "P05_KETTLEBEAKER", "P05_KETTLEOL", "P05_KETTLEBEAKERBLUEOL",
      "P05_BEAKERCURSORBLUE", "P05_SEEDSBLUE", "P05_BEAKERBLUEOL", "P05_ANI_UNICORNFLAKES", "P05_ANI_BEAKERCORK",
      "P05_ANI_SEEDSBLUE_RISE", "P05_PE_DEWDROPS", "P05_PE_UNICORNFLAKES", "P05_PE_NOTEPOOF", "PE_KETTLEBOIL",
      "IDR_OGG_SINGLEDRIP", "IDR_OGG_WORDSEARCH_SELECT_LETTERS", "IDR_OGG_FLAPPING", "IDR_OGG_MOCKINGBIRD",
      "IDR_OGG_POOF", "IDR_OGG_WATER_BOIL_1", "LAB_FACE_GNOME"}},
    // Lab visit 6's script.
    {"P06",
     {"P06_MORTAR", "P06_PESTALWAITING", "P06_SPIDERWEBWAD", "P06_PIXIEDUST", "P06_ANGELICA", "P06_DUST",
      "P06_EYE01", "P06_EYE02", "P06_EYE03", "P06_ANI_PIXIEDUST_POUR", "P06_ANI_PIXIEDUST", "P06_ANI_ANGELICA",
      "P06_ANI_SPIDERWEBWAD", "P06_ANI_DUST", "P06_ANI_PESTAL", "P06_ANI_MORTAROL", "P06_ANI_EYE01",
      "P06_ANI_EYE02", "P06_ANI_EYE03", "P06_ANI_PIXIESITTING", "P06_ANI_PIXIEGRABBING", "P06_ANI_PIXIEEATING",
      "P06_ANI_PIXIEFULL", "P06_ANI_PIXIEGLOW", "ANI_LAB_MYSTERIOUSCARD_FLASH",
      "P06_PE_PIXIEDUST", "P06_PE_PIXIEDUST_POOF", "P06_PE_SPRITEFLASH", "IDR_OGG_CHINK", "IDR_OGG_ROCK_SCRATCHING",
      "IDR_OGG_MARBLES_HITTING", "IDR_OGG_GLOOP", "IDR_OGG_MAGIC", "LAB_FACE_GNOME"}},
    // Lab visit 7: the bowl and what goes into it, the fires, animations,
    // particles and sounds.
    {"P07",
     {"P07_BOWL", "P07_TOADSTOOL", "P07_NIGHTSHADE01", "P07_NIGHTSHADE02", "P07_CHAMELEONTAIL",
      "P07_CHAMELEONTAILCHANGE", "P07_FORGETDROPS", "P07_LADLEWATER", "P07_WATERINGREDIENTS", "P07_GOO",
      "P07_SWEETDREAMSFIRE01", "P07_SWEETDREAMSFIRE02", "P07_SWEETDREAMSFIRE03", "P07_SWEETNAIL01",
      "P07_SWEETNAIL02", "P07_SWEETNAIL03", "P07_ANI_COOK_FORGET_ME_NOT", "P07_ANI_FORGET_ME_NOT",
      "P07_ANI_LADLE_SCOOP", "P07_ANI_FAIRY", "P07_ANI_FAIRYLAUGHING", "P07_ANI_WOLFHOWL_POUR", "P07_ANI_LOLLIPOP",
      "P07_ANI_SWEETDREAMS", "P07_ANI_GOOOL", "ANI_LAB_MYSTERIOUSCARD_FLASH", "ANI_LAB_MAP_GLOW", "PE_KETTLEBOIL",
      "P07_PE_TEARS", "P07_PE_TEARS_LARGE", "P07_PE_GOOFADE", "P07_PE_FAIRYLAUGH", "P07_PE_WOLFSMOKE",
      "P07_PE_SWEETDREAMS", "IDR_OGG_WATER_BOIL_1", "IDR_OGG_SNIFFING", "IDR_OGG_SINGLEDRIP",
      "IDR_OGG_SMALL_SPLASH", "IDR_OGG_DRINKS_POURING2", "IDR_OGG_MAGIC_SIZZLE", "IDR_OGG_FAIRY_LAUGHTER2",
      "IDR_OGG_COYOTE", "IDR_OGG_GLOOP", "IDR_OGG_MAGIC", "LAB_FACE_GNOME"}},
    // Lab visit 8: the kettle's waters, the bunny and the eye dropper.
    {"P08",
     {"P08_BIRDSNESTWATER", "P08_HUMMINGBIRDWATER", "P08_LILACNECTARWATER", "P08_TEALEAVESWATER",
      "P08_WITCHHAZELWATER", "P08_BUNNYWATER", "P08_BUNNYNORMAL", "P08_BUNNYSNIFFLING", "P08_BUNNYDRINKING",
      "P08_BUNNYGOLD", "P08_DROPPERFILL", "P08_DROPPERFEED", "P08_GOLDDROP", "P08_ANI_FILLEYEDROPPER",
      "ANI_LAB_MYSTERIOUSCARD_FLASH", "ANI_LAB_MAP_GLOW", "P08_PE_NESTPOOF", "P08_PE_KISSPOOF", "P08_PE_LILACPOOF",
      "P08_PE_TEAPOOF", "P08_PE_WITCHHAZELPOOF", "P08_PE_GOLDSTEAM", "P08_PE_LUCKYFLASH", "IDR_OGG_ADD_TO_CAULDRON",
      "IDR_OGG_MAGIC", "IDR_OGG_POTION_EXPLOSION_2", "LAB_FACE_GNOME"}},
    // Lab visit 9: the kettle's tints and the delusions water.
    {"P09",
     {"P09_ANGELICAWATER", "P09_NIGHTSHADEWATER", "P09_LAUGHTERWATER", "P09_PIXIEWATER", "P09_UNICORNWATER",
      "P09_EYEOFNEWT", "P09_DELUSIONSWATER", "ANI_LAB_MYSTERIOUSCARD_FLASH", "P09_ANI_PIXIEDUST_POUR",
      "P09_ANI_UNICORN_POUR", "P09_ANI_PLEASANTDELUSIONS", "P09_ANI_SPRITEBUBBLE", "P09_ANI_SPRITECURSOR",
      "P09_ANI_CAULDRONOL", "P09_ANI_WATERANIOL", "ANI_LAB_MAP_GLOW", "P09_PE_ANGELICAPOOF",
      "P09_PE_NIGHTSHADEPOOF", "P09_PE_FAIRYLAUGH", "P09_PE_LAUGHTERPOOF", "P09_PE_PIXIEDUST", "P09_PE_PIXIEPOOF",
      "P09_PE_UNICORNPOOF", "P09_PE_BUBBLES", "P09_PE_BUBBLEPOP", "IDR_OGG_ADD_TO_CAULDRON",
      "IDR_OGG_FAIRY_LAUGHTER2", "IDR_OGG_WATER_BOIL_1", "IDR_OGG_GLOOP", "IDR_OGG_MAGIC", "LAB_FACE_GNOME"}},
    // Lab visit 10: the mortar, the hammer and the invitation.
    {"P10",
     {"P10_MORTAR", "P10_PESTALWAITING", "P10_BADBLOOD", "P10_BARNACLEBEARDTUFF", "P10_GREMLINTOOTH",
      "P10_LIGHTNINGASH", "P10_SILVERBOARBRISTLE", "P10_POWDERANI5", "P10_MORTAROL", "P10_HAMMEROPEN",
      "P10_HAMMERCLOSED", "P10_MORTARPOURING", "P10_POWDERPOURING", "P10_GARDENPARTYINVITE", "P10_ANI_BLOOD_POUR",
      "P10_ANI_BADBLOOD", "P10_ANI_LIGHTNINGASH", "P10_ANI_GREMLINTOOTH", "P10_ANI_SILVERBOARBRISTLE",
      "P10_ANI_BARNACLEBEARDTUFF", "P10_ANI_POWDERANI1", "P10_ANI_POWDERANI2", "P10_ANI_POWDERANI3",
      "P10_ANI_POWDERANI4", "P10_ANI_POWDERANI5", "P10_ANI_PESTAL", "P10_ANI_MORTAROL", "P10_ANI_GARDENPARTYINVITE",
      "P10_ANI_INVITETEXT1", "P10_ANI_INVITETEXT2", "P10_ANI_INVITETEXT3", "P10_ANI_INVITETEXT4",
      "P10_ANI_INVITETEXT5", "P10_ANI_INVITETEXT6", "P10_ANI_INVITETEXT7", "ANI_LAB_MAP_GLOW", "P10_AS_TEXTFADEOUT",
      "P10_PE_BLOOD", "P10_PE_UNCLEPOUND", "P10_PE_POUR", "P10_PE_UNCLEDUST", "IDR_OGG_ROCK_SCRATCHING",
      "IDR_OGG_STICKS_HITTING1", "IDR_OGG_POSTCARD_ZOOM", "LAB_FACE_GNOME"}},
    // Lab visit 11: the pan, the bowl in it and the dragon breath.
    {"P11",
     {"P11_PAN", "P11_WATER", "P11_BOWL", "P11_LADLEWATER", "P11_BARNACLETUFF", "P11_EYEOFNEWT", "P11_SAND",
      "P11_GRIFFONFEATHER", "P11_SNAILGOO", "P11_PANHOT", "P11_BOWLGREEN", "P11_SANDCOOKED", "P11_SNAILGOOCOOKED",
      "P11_GRIFFONFEATHERCOOKED", "P11_BARNACLETUFFCOOKED", "P11_EYEOFNEWTCOOKED", "P11_ANI_LADLE_SCOOP",
      "P11_ANI_SAND_POUR", "P11_ANI_PAN", "P11_ANI_WATER", "P11_ANI_BOWL", "P11_ANI_SAND", "P11_ANI_SNAILGOO",
      "P11_ANI_GRIFFONFEATHER", "P11_ANI_BARNACLETUFF", "P11_ANI_EYEOFNEWT", "P11_ANI_DBCORE", "P11_ANI_DSMOKEANI01",
      "P11_ANI_DSMOKEANI02", "P11_ANI_DSMOKEANI03", "P11_ANI_DSMOKEANI04", "P11_ANI_DSMOKEANI05",
      "P11_ANI_DSMOKEANI06", "P11_ANI_PANHOT", "P11_ANI_BOWLGREEN", "P11_ANI_SANDCOOKED", "P11_ANI_SNAILGOOCOOKED",
      "P11_ANI_GRIFFONFEATHERCOOKED", "P11_ANI_BARNACLETUFFCOOKED", "P11_ANI_EYEOFNEWTCOOKED",
      "P11_ANI_BELLOWSANI01", "P11_ANI_BELLOWSANI02", "P11_ANI_BELLOWSANI03", "ANI_LAB_MAP_GLOW", "P11_PE_SAND_POUR",
      "P11_PE_SMOKE", "P11_PE_SMOKEBELLOWS", "IDR_OGG_SMALL_SPLASH", "IDR_OGG_DRINKS_POURING2",
      "IDR_OGG_MAGIC_BREATH", "IDR_OGG_BELLOWS", "LAB_FACE_GNOME"}},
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
    // Lab visit 12: the mirror, its bells and loops, the braid, what boils and the crystal mirror.
    {"P12",
     {"LAB_FACE_GNOME", "P12_HAIR", "P12_BELLHAIRCURSOR", "P12_MIRRORBEFOREKETTLE", "P12_MIRRORCRYSTALKETTLE",
      "P12_DANDELION01", "P12_DANDELION02", "P12_DANDELION03", "P12_DANDELION04", "P12_DANDELION05",
      "P12_DANDELION06", "P12_DANDELION07", "P12_DANDELION08", "P12_MIRRORCRYSTALTABLE", "P12_MIRRORLOOP01",
      "P12_MIRRORLOOP02", "P12_MIRRORLOOP03", "P12_MIRRORLOOP04", "P12_MIRRORLOOP05", "P12_MIRRORLOOP06",
      "P12_MIRRORLOOP07", "P12_MIRRORLOOP08", "P12_BELLTIED08", "P12_BELLTIED07", "P12_BELLTIED06",
      "P12_BELLTIED05", "P12_BELLTIED04", "P12_BELLTIED03", "P12_BELLTIED02", "P12_BELLTIED01", "P12_MIRROR",
      "P12_BELL01", "P12_BELL02", "P12_BELL03", "P12_BELL04", "P12_BELL05", "P12_BELL06", "P12_BELL07",
      "P12_BELL08", "P12_BRAID", "P12_BOILINGANGELICA", "P12_BOILINGPRIMROSE", "P12_BOILINGBEESKNEES",
      "P12_BOILINGDEWDROPS", "P12_BOILINGNARCISSUS", "IDR_OGG_ADD_TO_CAULDRON", "IDR_OGG_MAGIC_SIZZLE",
      "IDR_OGG_SINGLEDRIP", "IDR_OGG_MAGIC", "IDR_OGG_WATER_BOIL_1", "IDR_OGG_MAGICAL_BLOOM",
      "P12_PE_ANGELICAPOOF", "P12_PE_BEESKNEESPOOF", "P12_PE_PRIMROSEPOOF", "P12_PE_DEWDROPSPOOF",
      "P12_PE_DEWDROPS", "P12_PE_CRYSTALSTEAM"}},
    // Lab visit 13: the wizard's hat and its lining, the chips, the kettle's tints and the potion.
    {"P13",
     {"LAB_FACE_GNOME", "P13_POKERCHIP01", "P13_POKERCHIP02", "P13_POKERCHIP03", "P13_POKERCHIP04",
      "P13_POKERCHIP05", "P13_STICKYANI05", "P13_CHIPHAT01", "P13_CHIPHAT02", "P13_CHIPHAT03", "P13_CHIPHAT04",
      "P13_CHIPHAT05", "P13_FOXGLOVE", "P13_SPIDERWEBWAD", "P13_SUGGESTIBLELACE", "P13_HAT",
      "P13_WHISKERSWATER", "P13_BADBLOODWATER", "P13_SNAKEEYEWATER", "IDR_OGG_ADD_TO_CAULDRON",
      "IDR_OGG_SINGLEDRIP", "IDR_OGG_POKER_CHIPS", "IDR_OGG_MAGIC_FIZZLE", "P13_PE_WHISKERSPOOF",
      "P13_PE_SNAKEEYEPOOF", "P13_PE_BLOOD", "P13_PE_BUBBLES", "P13_ANI_BLOOD_POUR", "P13_ANI_POKERCHIP01",
      "P13_ANI_POKERCHIP02", "P13_ANI_POKERCHIP03", "P13_ANI_POKERCHIP04", "P13_ANI_POKERCHIP05",
      "P13_ANI_SUGGESTIBLELACE", "P13_ANI_SPIDERWEBWAD", "P13_ANI_FOXGLOVE", "P13_ANI_STICKYANI01",
      "P13_ANI_STICKYANI02", "P13_ANI_STICKYANI03", "P13_ANI_STICKYANI04", "P13_ANI_STICKYANI05",
      "P13_ANI_CHIPSANI01", "P13_ANI_CHIPSANI02", "P13_ANI_CHIPSANI03", "P13_ANI_CHIPSANI04",
      "P13_ANI_CHIPSANI05"}},
    // Lab visit 14: the kettle's tints, what floats and the glasses.
    {"P14",
     {"LAB_FACE_GNOME", "P14_TOADSTOOL", "P14_BEESKNEES", "P14_PRIMROSEPETALS", "P14_POTIONWATER",
      "P14_WITCHHAZELWATER", "P14_LILACNECTARWATER", "P14_BEESKNEESWATER", "P14_TOADSTOOLWATER",
      "P14_PRIMROSEWATER", "P14_FAIRYLAUGHTERWATER", "IDR_OGG_ADD_TO_CAULDRON", "IDR_OGG_MAGIC_SIZZLE",
      "IDR_OGG_FAIRY_LAUGHTER2", "IDR_OGG_DIP_IN_WATER", "IDR_OGG_MAGICAL_BLOOM", "IDR_OGG_MAGIC",
      "P14_PE_WITCHHAZELPOOF", "P14_PE_TOADSTOOLPOOF", "P14_PE_PRIMROSEPOOF", "P14_PE_LILACPOOF",
      "P14_PE_BEESKNEESPOOF", "P14_PE_LAUGHTERPOOF", "P14_PE_FAIRYLAUGH", "P14_PE_PETALS", "P14_ANI_GLASSES",
      "P14_ANI_ROSECOLOREDGLASSES", "P14_ANI_POTIONWATER", "P14_ANI_PRIMROSEWATEROL"}},
    // Lab visit 16: the kettle's tints, the flowers, the twitterpated water and the bunny's bath.
    {"P15",
     {"LAB_FACE_GNOME", "P15_TUBBUNNY4", "P15_PRIMROSEFLOATING", "P15_DANDELIONFLOATING",
      "P15_ANGELICAFLOATING", "P15_PRIMROSEPETALS", "P15_TWITTERPATEDWATER", "P15_DANDELIONWATER",
      "P15_PASSIONFRUITWATER", "P15_DRAGONSBREATHWATER", "P15_ANGELICAWATER", "P15_PRIMROSEWATER",
      "IDR_OGG_ADD_TO_CAULDRON", "IDR_OGG_SMALL_SPLASH", "IDR_OGG_MAGICAL_BLOOM", "IDR_OGG_MAGIC",
      "P15_PE_DRAGONSBREATHPOOF", "P15_PE_PASSIONFRUITPOOF", "P15_PE_PRIMROSEPOOF", "P15_PE_DANDELIONPOOF",
      "P15_PE_ANGELICAPOOF", "P15_PE_TWITTERPATED", "P15_ANI_TUBBUNNY1", "P15_ANI_TUBBUNNY2",
      "P15_ANI_TUBBUNNY3", "P15_ANI_TUBBUNNY4"}},
    // Lab visit 15: the gnome who talks the player through the dragons book.
    {"PXX",
     {"LAB_FACE_GNOME"}},
    // The quarter-master's stores and the sea nook: objects, animations, sounds.
    {"QMA",
     {"QMA_POTIONCARD", "QMA_QUARTERSTANDING", "QMA_QUARTERSLEEPING", "QMA_LOLLIPOP", "QMA_LILAC10OL",
      "QMA_LILAC10ADV", "QMA_ANI_PRESENTTEXT1", "QMA_ANI_PRESENTCARD", "IDR_OGG_MAGICAL_BLOOM"}},
    {"SCN",
     {"SCN_SABER", "SCN_SUBMERSIBLE", "SCN_SEAWEEDTANGLED", "SCN_NEREID01", "SCN_NEREID02", "SCN_MIRRORMASK",
      "SCN_NARCISUSSMIRROR", "SCN_REFLECTION", "SCN_ANI_SUBMERSIBLE", "SCN_ANI_SEAWEEDCUT",
      "SCN_ANI_SEAWEEDTANGLED", "SCN_ANI_SABER2", "SCN_ANI_NEREIDTRAPPED01", "SCN_ANI_NEREID01",
      "SCN_ANI_NEREID02", "SCN_ANI_SABER", "SCN_ANI_SABEROL", "IDR_OGG_SCYTHE2", "IDR_OGG_MAGIC"}},
    // The Dell of Violets' script: the beds, the ladybugs, the close-up of the race.
    {"DVI",
     {"DVI_PITCHER", "DVI_WHITEBUDS", "DVI_PINKBUDS", "DVI_YELLOWBUDS", "DVI_REDBUDS", "DVI_WHITEBLOOM",
      "DVI_PINKBLOOMS", "DVI_YELLOWBLOOMS", "DVI_REDBLOOMS", "DVI_LADYBUG01", "DVI_LADYBUG02", "DVI_LADYBUG03",
      "DVI_LADYBUG04", "DVI_LADYBUGRACING01", "DVI_LADYBUGRACING02", "DVI_LADYBUGRACING03", "DVI_LADYBUGRACING04",
      "DVIP_LADYBUG01", "DVIP_LADYBUG02", "DVIP_LADYBUG03", "DVIP_LADYBUG04", "DVIP_ANI_LADYBUG01",
      "DVIP_ANI_LADYBUG02", "DVIP_ANI_LADYBUG03", "DVIP_ANI_LADYBUG04", "DVIP_AS_LADYBUG01", "DVIP_AS_LADYBUG02",
      "DVIP_AS_LADYBUG03", "DVIP_AS_LADYBUG04", "DVI_RACETRACK", "DVIP_ANI_ZOOM_IN", "DVIP_ANI_OL", "DVI_PE_POUR",
      "IDR_OGG_WATERPOUR", "IDR_OGG_MAGICAL_BLOOM"}},
    // Gullible's Hearth's script: the tea, the cup's pictures, Gullible, his book.
    {"GUH",
     {"GUH_TEA", "GUH_TEABAG", "GUH_EMPTYLADLE", "GUH_FULLLADLE", "GUH_CAULDRONMASK", "GUH_CUPEMPTY",
      "GUH_CUPTEABAG", "GUH_CUPWATER", "GUH_CUPTEABREW", "GUH_CUPBREWEDREADY", "GUH_POTIONFILLEDMUG",
      "GUH_GULLIBLEMASK", "GUH_GULLIBLEFACE", "GUH_ARMRESTING", "GUH_ARMBEFOREDRINK", "GUH_ARMAFTERDRINK",
      "GUH_EYESDRINK", "GUH_BOOK", "GUH_OPENBOOK", "GUH_POTIONCARD", "GUH_ANI_LADLE_SCOOP", "GUH_ANI_LADLE_POUR",
      "GUH_PE_HEARTHGLOW", "GUH_PE_STEAM", "GUH_PE_FORGET_ME_NOT", "PE_FORGETDAZE", "IDR_OGG_CHINK",
      "IDR_OGG_OU_GLASSTINK_2", "IDR_OGG_SMALL_SPLASH", "IDR_OGG_DRINKS_POURING2", "IDR_OGG_GLUG",
      "IDR_OGG_BOOK_OPEN", "IDR_OGG_MAGIC", "IDR_OGG_POTION_RESOLVE_DISSOLVE"}},
    // Swan Creek Lake's script: the quartet, the neugle's bubble, the submersible.
    {"SCL",
     {"SCL_BASSOONPLAYER", "SCL_CLARINETPLAYER", "SCL_FLUTEPLAYER", "SCL_PICCOLOPLAYER", "SCL_HUGELILYPAD",
      "SCL_LARGELILYPAD", "SCL_MEDIUMLILYPAD", "SCL_SMALLLILYPAD", "SCL_BASSOONPLACED", "SCL_CLARINETPLACED",
      "SCL_FLUTEPLACED", "SCL_PICCOLOPLACED", "SCL_NEUGLE", "SCL_NEUGLECARD", "SCL_NEUGLEBUBBLE", "SCL_SUBMERSIBLE",
      "SCL_HATCHCLOSED", "SCL_HATCHOPEN", "SCL_CARD", "SCL_CARDOL", "SCL_LITTLEGNOMEFACTS", "SCL_ANI_WATEROL",
      "SCL_ANI_SURFACEOL", "SCL_ANI_NEUGLE", "SCL_ANI_NEUGLECARD", "SCL_ANI_NEUGLE_SUBMERGE",
      "SCL_ANI_BUBBLE_SUBMERGE", "SCL_ANI_SUBMERSIBLESURFACE", "SCL_ANI_HATCHSURFACE", "SCL_ANI_PRESENTTEXT1",
      "SCL_ANI_PRESENTBOOK", "SCL_PE_NOTE_BASSOON", "SCL_PE_NOTE_CLARINET", "SCL_PE_NOTE_FLUTE",
      "SCL_PE_NOTE_PICCOLO", "SCL4_PE_O2U", "IDR_OGG_BASSOON1", "IDR_OGG_CLARINET2", "IDR_OGG_FLUTE3",
      "IDR_OGG_PICCOLO1", "IDR_OGG_SCL_CHORD_CORRECT", "IDR_OGG_SMALL_SPLASH", "IDR_OGG_MAGIC_BUBBLE",
      "IDR_OGG_DRAWER", "IDR_OGG_MAGICAL_BLOOM"}},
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
    // The guesthouse's script.
    {"RCG",
     {"RCG_CUPBOARDCLOSED01", "RCG_CUPBOARD01", "RCG_LOCK01", "RCG_LOCKFLOOR01", "RCG_ANI_LOCK01",
      "RCG_ANI_CUPBOARDCLOSED01", "RCG_ANI_CUPBOARD01", "RCG_CUPBOARDCLOSED02", "RCG_CUPBOARD02", "RCG_LOCK02",
      "RCG_LOCKFLOOR02", "RCG_ANI_LOCK02", "RCG_ANI_CUPBOARDCLOSED02", "RCG_ANI_CUPBOARD02",
      "RCG_CUPBOARDCLOSED03", "RCG_CUPBOARD03", "RCG_LOCK03", "RCG_LOCKFLOOR03", "RCG_ANI_LOCK03",
      "RCG_ANI_CUPBOARDCLOSED03", "RCG_ANI_CUPBOARD03", "RCG_CUPBOARDCLOSED04", "RCG_CUPBOARD04", "RCG_LOCK04",
      "RCG_LOCKFLOOR04", "RCG_ANI_LOCK04", "RCG_ANI_CUPBOARDCLOSED04", "RCG_ANI_CUPBOARD04",
      "RCG_CUPBOARDCLOSED05", "RCG_CUPBOARD05", "RCG_LOCK05", "RCG_LOCKFLOOR05", "RCG_ANI_LOCK05",
      "RCG_ANI_CUPBOARDCLOSED05", "RCG_ANI_CUPBOARD05", "RCG_ANI_STICKYFINGERS01", "RCG_ANI_STICKYFINGERS02",
      "RCG_ANI_STICKYFINGERS03", "RCG_ANI_STICKYFINGERS04", "RCG_ANI_STICKYFINGERS05", "RCG_ANI_STICKYFINGERS06",
      "RCG_TEA", "RCG_TEABAG", "RCG_TEAPOT", "RCG_PITCHER", "RCG_PITCHERPOUR", "RCG_TEAPOTHEATFRONTOL",
      "RCG_TEAPOTPLACED", "RCG_TEAPOTFULL", "RCG_TEABAGPOT", "RCG_TEAPOTLID", "RCG_TEACUPEMPTY", "RCG_TEAPOTPOUR",
      "RCG_BARMAIDSAD", "RCG_BARMAIDHAPPY", "RCG_PLASTERHOLE", "RCG_PLASTERBROKEN", "RCG_THETROUBLEWITHDRAGONS",
      "RCG_ANI_PLASTERHOLE", "RCG_ANI_PLASTERBROKEN", "RCG_ANI_THETROUBLEWITHDRAGONS", "RCG_ANI_PRESENTBOOK",
      "RCG_PE_STEAMPOT", "RCG_PE_STEAMCUP", "PE_RCG_HAPPYSTEAM", "IDR_OGG_CHINK", "IDR_OGG_DRINKS_POURING1",
      "IDR_OGG_DRINKS_POURING2", "IDR_OGG_WATER_BOIL_1", "IDR_OGG_MAGICAL_BLOOM", "IDR_OGG_STICKY_CRUMBLE",
      "IDR_OGG_WINDOW_OPEN_2", "IDR_OGG_KEYHITTINGCEMENT"}},
    // The stream's script.
    {"SRO",
     {"SROP_BRIGHTIDEA", "SRO_DIMSCENE", "SRO3_FADEIN_DIMSCENE", "SRO3_FADEOUT_DIMSCENE", "SROP_ANI_ZOOM_IN",
      "SROP_ANI_ZOOM_OUT", "PE_SHRINKPOOF", "IDR_OGG_POTION_SHRINK_SHRANK_SHRUNK"}},
    // The hut's script.
    {"HTH",
     {"HTHP_TUBE1", "HTHP_TUBE2", "HTHP_PIPE1", "HTHP_PIPE2", "HTHP_PIPE3", "HTHP_BEAKER1", "HTHP_BEAKER2",
      "HTHP_BEAKER3", "HTHP_SCOOP", "HTHP_FUNNEL", "HTHP_TUBE1BROKEN", "HTHP_TUBE2BROKEN", "HTHP_PIPE1BROKEN",
      "HTHP_PIPE2BROKEN", "HTHP_PIPE3BROKEN", "HTHP_BEAKER1BROKEN", "HTHP_BEAKER2BROKEN", "HTHP_BEAKER3BROKEN",
      "HTHP_SCOOPBROKEN", "HTHP_FUNNELBROKEN", "HTH_HEEDLESSHEADSTANDING", "HTH_HEEDLESSBODYSTANDING",
      "HTH_CONTRAPTIONBROKEN", "HTHP_SUGGESTIBLEELIXER", "HTHP_SUGGESTIBLELACE", "HTHP_CANDLEFLAME",
      "HTHP_ANI_ZOOM_IN", "HTHP_ANI_BURNER1", "HTHP_ANI_BOTTLE_TILT", "HTHP_ANI_ELIXIR_POUR", "HTHP_ANI_BEAKER1",
      "HTHP_ANI_BEAKER2", "HTHP_ANI_BEAKER3", "HTHP_ANI_SCOOP_ROTATE", "HTHP_ANI_POTION_DRIPS",
      "HTHP_ANI_MAKING_LACE", "HTH_PE_MOUTHGLOW", "HTHP_PE_BURNER_GLOW", "HTHP_PE_CANDLE_GLOW", "HTHP_PE_STEAM1",
      "HTHP_PE_STEAM2", "HTHP_PE_STEAM3", "HTHP_PE_DRIP1", "HTHP_PE_DRIP2", "IDR_OGG_CHINK", "IDR_OGG_LIGHTMATCH",
      "IDR_OGG_THICK_POUR", "IDR_OGG_WATER_BOIL_1", "IDR_OGG_BUBBLES2", "IDR_OGG_WATER_DROPS"}},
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

// Kept apart from the potion attributes because its value is looked up in the ingredient table. A
// gathering must carry it, while for the other activities it may be absent.
const char* const kRewardIngredient = "Ingredient";
// Three attributes whose values are all potion names and go through the same lookup. A new kind of
// potion reward would be checked just by adding its attribute here.
const char* const kRewardPotions[] = {"PotionCard", "Potion", "InProgressPotion"};

// Gives each test the folder's listing and the parsed list of visits, with the resource names
// registered. Google Test makes a new fixture object for every test, so the folder is listed again
// each time and no test sees another's state, apart from the process-wide name table that SetUp
// and TearDown handle.
class DataSetLint : public ::testing::Test {
 protected:
  void SetUp() override {
    // The filler has to be in place before the next line, because the table is registered through
    // it. The tests need the names for GetResourceName, which turns the numbers of music and
    // ingredient cards into the IDs that layer files declare.
    SetResourceNameTableFiller(&FillResourceNameTable);
    RegisterResourceNames();
    visits_ = data_.Read("Data\\SceneVisits.xml");
    // A fatal failure in SetUp keeps the test's body from running. Without this check a file that
    // is absent or has another root could leave the loops over scenes with nothing to visit, and
    // some of the tests would pass without having checked a thing.
    ASSERT_TRUE(NameIs(visits_, "SceneVisits"));
  }
  // The filler stays: it is the application's own, and the games that
  // later tests start in this process register the table through it.
  void TearDown() override { ResetResourceNames(); }
  // The codes of the scenes the story visits, and their visits in order.
  std::map<std::string, std::vector<CSMXMLNode>> VisitsByScene() const {
    // Scenes come sorted by code, but within a scene the visits keep the order of the file. That
    // order matters: the music check and the lab conversations take a visit's position in this
    // vector as its number. Codes are compared exactly, so two spellings of one code would become
    // two scenes with separate counts.
    std::map<std::string, std::vector<CSMXMLNode>> scenes;
    for (int i = 0; i < visits_.GetChildCount(); ++i) {
      const CSMXMLNode visit = visits_.GetChild(i);
      // A visit without a Scene attribute is kept under an empty code and not dropped, and the
      // conditional keeps a null pointer from becoming a std::string.
      if (NameIs(visit, "SceneVisit"))
        scenes[visit.GetAttribute("Scene") ? visit.GetAttribute("Scene") : ""].push_back(visit);
    }
    return scenes;
  }
  // The code goes in as the visits file spells it; DataSet folds the case, so it need not match
  // the file on disk. Lab visits do not follow this pattern: their files lie in Data\Lab and carry
  // a code for each visit.
  static std::string LayerFile(const std::string& code) { return "Data\\Adventures\\" + code + "_Layer.xml"; }
  static std::string SceneFile(const std::string& code) { return "Data\\Adventures\\" + code + "_Scene.xml"; }

  // Listed when the fixture is made, before SetUp runs and reads the visits through it.
  DataSet data_;
  CSMXMLNode visits_;
};

TEST_F(DataSetLint, EveryFileALayerFileNamesIsThereAndNoTwoPicturesShareOne) {
  // Candidates are picked by file ending and then narrowed by their root element below, since
  // scenes, texts and visits are XML files too.
  std::vector<std::string> layer_files = data_.Files("data/", ".xml");
  // Shared documents are checked in their own right as well as inside the trees that include them,
  // so one that no layer file includes is still covered if its root is a Layer.
  for (const std::string& inc : data_.Files("data/", ".inc")) layer_files.push_back(inc);
  int layers = 0;
  for (const std::string& file : layer_files) {
    if (!NameIs(data_.Read(file), "Layer")) continue;
    ++layers;
    // The whole tree is built for each file, so two pictures that clash across an include are
    // found even though each document is sound alone. The price is that a bad source in a shared
    // document is reported once for every layer that includes it.
    LayerTree tree = ReadLayerTree(file, data_);
    for (const auto& [src, naming] : tree.sources) {
      // EXPECT and not ASSERT, so that one run lists every missing file.
      EXPECT_TRUE(SourceFound(data_, src, naming)) << naming << " names " << src << ", which is not there";
    }
    // The starting file is put in front because the two clashing pictures may stand in different
    // documents, and it is this layer that brings them together.
    for (const std::string& fault : tree.faults) ADD_FAILURE() << file << ": " << fault;
  }
  // Guards against passing on nothing: had the listing or the root check found no layer files, the
  // loop above would have had no failures to report. The figure is a floor, not the exact number,
  // so adding layers needs no change here.
  EXPECT_GT(layers, 50);
}

TEST_F(DataSetLint, EveryVisitedSceneHasItsFilesAndEveryObjectItsPicture) {
  for (const auto& [code, visits] : VisitsByScene()) {
    // The lab has a pair of files for each visit instead of one for the scene, and
    // EveryLabVisitHoldsWhatTheLabLooksUp checks them.
    if (EqualsNoCase(code.c_str(), "LAB")) continue;
    const int32_t scene = FindSceneIndex(code.c_str());
    // FindSceneIndex is not taken at its word: the code at the returned index is compared with the
    // one asked for. The bound is tested first so that SceneCodes is not read beyond its end. An
    // unknown code ends the test, as its file names would mean nothing.
    ASSERT_TRUE(scene < kSceneCount && EqualsNoCase(SceneCodes[scene], code.c_str())) << "no scene " << code;
    // Fatal, because without the scene file there would be no objects to check, and without the
    // layer file every object would be reported as having no picture.
    ASSERT_TRUE(data_.Has(SceneFile(code))) << SceneFile(code);
    ASSERT_TRUE(data_.Has(LayerFile(code))) << LayerFile(code);
    const LayerTree tree = ReadLayerTree(LayerFile(code), data_);
    for (const auto& [id, object] : ReadSceneObjects(data_, SceneFile(code))) {
      // ids is a set, so the count is 0 or 1. An object counts as pictured when some element of
      // the layer's tree carries its ID; the kind of element is not asked.
      EXPECT_EQ(tree.ids.count(id), 1u) << code << ": " << id << " has no picture in " << LayerFile(code);
    }
  }
}

TEST_F(DataSetLint, EveryActivityNamesWhatItsSceneAndTheTablesHold) {
  for (const auto& [code, visits] : VisitsByScene()) {
    // Lab visits go through the reward checks below but not the object checks: their objects come
    // from the visits' own scene files, so the map stays empty and the loop moves on before using
    // it.
    const bool lab = EqualsNoCase(code.c_str(), "LAB");
    const std::map<std::string, SceneObject> objects =
        lab ? std::map<std::string, SceneObject>{} : ReadSceneObjects(data_, SceneFile(code));
    for (const CSMXMLNode& visit : visits) {
      // The visit's own Index is used here, not its position in the file. It counts from 1 like
      // ActiveVisit, so the two can be compared directly. An absent Index becomes 0 and fails the
      // check two lines down.
      const int index = visit.GetAttribute("Index") ? std::atoi(visit.GetAttribute("Index")) : 0;
      const std::string where = code + " visit " + std::to_string(index);
      ASSERT_GE(index, 1) << where;
      for (int a = 0; a < visit.GetChildCount(); ++a) {
        const CSMXMLNode activity = visit.GetChild(a);
        const bool hidden = NameIs(activity, "HiddenObject");
        const bool gathering = NameIs(activity, "IngredientCollection");
        // Conversations and other children of a visit are passed over. The two flags are kept
        // because searches and gatherings have further rules below, while a plain Adventure has
        // none beyond its rewards and items.
        if (!hidden && !gathering && !NameIs(activity, "Adventure")) continue;
        // No attribute means no such reward and is fine; a name that is there must be known to the
        // table.
        if (const char* ingredient = activity.GetAttribute(kRewardIngredient)) {
          EXPECT_NE(FindIngredientIndex(ingredient), kNoIngredient) << where << ": " << ingredient;
        }
        for (const char* reward : kRewardPotions) {
          if (const char* potion = activity.GetAttribute(reward)) {
            EXPECT_NE(PotionIndexByName(potion), kNoPotion) << where << ": " << potion;
          }
        }
        if (lab) continue;
        // Every child with an ID is taken as a reference to an object of the scene, whatever the
        // child's element is called.
        for (int c = 0; c < activity.GetChildCount(); ++c) {
          const CSMXMLNode item = activity.GetChild(c);
          const char* id = item.GetAttribute("ID");
          if (id == nullptr) continue;
          auto object = objects.find(id);
          // Fatal because object is dereferenced below, and the end iterator must not be.
          ASSERT_NE(object, objects.end()) << where << " names " << id << ", which " << code << " lacks";
          if (NameIs(item, "VisibleAdventureItem")) {
            EXPECT_EQ(object->second.type, "ADVENTURE") << where << ": " << id;
          }
        }
        // Two counts over the same objects: entries are things a search can list, pieces are
        // single pictures to click. With four objects of this visit in groups 0, 1, 2 and 3,
        // entries is 2 and pieces is 4, since followers with a group above 1 belong to an entry
        // already counted.
        int entries = 0, pieces = 0;
        std::set<std::string> names;
        for (const auto& [id, object] : objects) {
          // Objects of another visit do not help this one: in visit 1, an object with ActiveVisit
          // "2" is passed over, and so is one with no ActiveVisit, whose value is -1. An object
          // without a display name has nothing to be listed under.
          if (object.type != "COLLECTION" || object.display.empty() || object.active_visit != index) continue;
          // Adds 1 for true and 0 for false, so a group led by number 1 counts once, however many
          // pieces follow.
          entries += object.group <= 1;
          ++pieces;
          names.insert(object.display);
        }
        if (hidden) {
          // Entries are tested, not pieces: twelve pieces numbered 1 to 12 of a single group are
          // just one entry and would fail here.
          EXPECT_GE(entries, 12) << where << ": a search needs twelve entries to offer";
        }
        if (gathering) {
          // The sample is the piece that speaks for the whole gathering, so its visit, group and
          // display name are the measure for the others. Both asserts are fatal because the checks
          // after them read the object.
          const char* sample = activity.GetAttribute("SampleObjectID");
          ASSERT_NE(sample, nullptr) << where;
          auto object = objects.find(sample);
          ASSERT_NE(object, objects.end()) << where << ": " << sample;
          EXPECT_EQ(object->second.active_visit, index) << where << ": " << sample;
          EXPECT_EQ(object->second.group, 1) << where << ": the sample leads the pieces";
          // Comparing whole sets catches both ways to go wrong. Pieces showing "A" and "B" give
          // two names and fail, and a visit with no pieces at all gives an empty set and fails
          // too.
          EXPECT_EQ(names, std::set<std::string>{object->second.display})
              << where << ": a gathering's pieces are one ingredient";
          EXPECT_GE(pieces, 2) << where;
          // The reward is optional in the general check above, but a gathering without one would
          // have no card to show in the panel.
          const char* ingredient = activity.GetAttribute(kRewardIngredient);
          ASSERT_NE(ingredient, nullptr) << where;
          // Relies on the card pictures having consecutive numbers in the order of the ingredient
          // table: index 0 is the card of the constant itself, index 3 is that number plus 3.
          // Inserting an ingredient in one of the two lists and not the other would shift every
          // card after it.
          const int32_t card = rid::IMG_INGREDIENT_CARD_ANGELICA + FindIngredientIndex(ingredient);
          // The layer file knows pictures by name, so the number is turned back into its name
          // first; this works because SetUp has registered the names.
          EXPECT_EQ(ReadLayerTree("Data\\InventorySmall.xml", data_).ids.count(GetResourceName(card)), 1u)
              << where << ": the ingredient panel has no card for " << ingredient;
        }
      }
    }
  }
}

TEST_F(DataSetLint, ConversationsAndClickTextsNameWhatTheDataHolds) {
  // One pool of IDs from all the layer files, so a face or voice passes if some layer declares it,
  // whether or not it is the layer of the scene where the line is spoken. Shared documents
  // contribute through the layers that include them.
  std::set<std::string> declared;
  for (const std::string& file : data_.Files("data/", ".xml")) {
    if (!NameIs(data_.Read(file), "Layer")) continue;
    const LayerTree tree = ReadLayerTree(file, data_);
    declared.insert(tree.ids.begin(), tree.ids.end());
  }
  int lines = 0;
  // The lab is not skipped here as in the scene tests: its visits hold conversations like any
  // other, and the check needs no scene file.
  for (const auto& [code, visits] : VisitsByScene()) {
    for (const CSMXMLNode& visit : visits) {
      for (int c = 0; c < visit.GetChildCount(); ++c) {
        const CSMXMLNode conversation = visit.GetChild(c);
        if (!NameIs(conversation, "Conversation")) continue;
        EXPECT_GT(conversation.GetChildCount(), 0) << conversation.GetAttribute("ID") << " says nothing";
        // Every child of a conversation is taken as a line.
        for (int l = 0; l < conversation.GetChildCount(); ++l) {
          const CSMXMLNode line = conversation.GetChild(l);
          ++lines;
          for (const char* attribute : {"FaceImageID", "SoundID"}) {
            // A line may do without a face or a voice; only a name that is given has to be
            // declared.
            if (const char* name = line.GetAttribute(attribute)) {
              EXPECT_EQ(declared.count(name), 1u) << conversation.GetAttribute("ID") << ": " << name;
            }
          }
        }
      }
    }
  }
  // Shows that conversations were found at all. If the element names were to change, the loops
  // would run through without a failure, and this line would be the one to tell.
  EXPECT_GT(lines, 0);

  std::set<std::string> scene_objects;
  // The suffix is matched against folded keys, so small letters find files ending in "_Scene.xml".
  // The lab's shared scene and its visits' scenes match as well, which is why texts for lab
  // objects are accepted.
  for (const std::string& file : data_.Files("data/", "_scene.xml")) {
    for (const auto& [id, object] : ReadSceneObjects(data_, file)) scene_objects.insert(id);
  }
  const CSMXMLNode texts = data_.Read("Data\\AdventureText.xml");
  ASSERT_TRUE(NameIs(texts, "AdventureText"));
  // All texts are gathered in a first pass, before any object is looked at, so an object may name
  // a text that stands further down in the file.
  std::set<std::string> strings;
  for (int i = 0; i < texts.GetChildCount(); ++i) {
    const CSMXMLNode node = texts.GetChild(i);
    // Texts are looked for one level down, inside the root's children; a String placed directly
    // under the root would not be counted.
    for (int s = 0; s < node.GetChildCount(); ++s) {
      if (NameIs(node.GetChild(s), "String")) strings.insert(node.GetChild(s).GetAttribute("ID"));
    }
  }
  for (int i = 0; i < texts.GetChildCount(); ++i) {
    const CSMXMLNode node = texts.GetChild(i);
    if (!NameIs(node, "Object")) continue;
    const std::string id = node.GetAttribute("ID") ? node.GetAttribute("ID") : "";
    // The check runs from the texts to the objects and not back: an object without a click text is
    // no failure.
    EXPECT_EQ(scene_objects.count(id), 1u) << "a click text for " << id << ", which no scene holds";
    for (int s = 0; s < node.GetChildCount(); ++s) {
      // Children without an ID name no text and are passed over. The others must match a gathered
      // text exactly, case included.
      if (const char* string = node.GetChild(s).GetAttribute("ID")) {
        EXPECT_EQ(strings.count(string), 1u) << id << " names the text " << string;
      }
    }
  }
}

TEST_F(DataSetLint, EveryVisitedSceneDeclaresWhatItsPlayLayerAndMusicLookUp) {
  // Read once, outside the loop, since it is the same for every scene.
  const LayerTree global = ReadLayerTree("Data\\Global.xml", data_);
  for (const auto& [code, visits] : VisitsByScene()) {
    if (EqualsNoCase(code.c_str(), "LAB")) continue;
    LayerTree tree = ReadLayerTree(LayerFile(code), data_);
    // Added to the scene's own IDs before any lookup. Without this, each common name that is
    // declared in the global file alone would be reported missing in every scene.
    tree.ids.insert(global.ids.begin(), global.ids.end());
    // A copy for each scene, because the script's names and the music's are added to it and must
    // not leak into the next scene.
    std::vector<std::string> names = kPlayLayerNames;
    // A scene without a script has no row and is checked for the common names and the music.
    if (auto script = kSceneScriptNames.find(code); script != kSceneScriptNames.end()) {
      names.insert(names.end(), script->second.begin(), script->second.end());
    }
    // Each visit is asked for, since the choice of music takes the visit into account. The
    // position in the vector counts from 0, unlike the Index attribute: the first visit is passed
    // as 0.
    for (size_t visit = 0; visit < visits.size(); ++visit) {
      const SceneMusic music = ChooseSceneMusic(FindSceneIndex(code.c_str()), static_cast<int32_t>(visit));
      // Pointers are listed so that the three vectors are not copied into the list; they stay
      // valid because music lives until the end of this turn of the loop.
      for (const std::vector<int32_t>* ids : {&music.tracks, &music.ambience, &music.one_shots}) {
        for (int32_t id : *ids) {
          const std::string name = GetResourceName(id);
          // Two one-shots are known only by their number.
          if (!name.empty()) names.push_back(name);
        }
      }
    }
    // The list may hold a name twice, for instance a track played in two visits, and a missing one
    // is then reported twice.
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
  // The list starts with the lab's fixed objects and grows by the ingredient tables, so an
  // ingredient added to the tables is demanded of every lab visit without a change here.
  std::vector<std::string> objects(std::begin(kLabObjects), std::end(kLabObjects));
  for (int32_t i = 0; i < kIngredientCount; ++i) {
    // Each ingredient can have an object for the shelf and one for the cursor. An entry whose text
    // is empty stands for an ingredient without that object and is left out.
    for (const char* name : {LabIngredientItems[i], LabIngredientCursors[i]}) {
      if (name[0] != 0) objects.push_back(name);
    }
  }
  const std::map<std::string, SceneObject> lab_objects = ReadSceneObjects(data_, "Data\\Lab\\LAB_Scene.xml");
  // Driven by the table of lab visits and not by the visits file, so a lab visit whose files are
  // absent is caught even if the visits file does not mention it.
  for (int visit = 0; visit < kLabVisitCount; ++visit) {
    const std::string code = LabFileCodes[visit];
    const std::string layer_file = "Data\\Lab\\" + code + "_Layer.xml";
    const std::string scene_file = "Data\\Lab\\" + code + "_Scene.xml";
    // Several messages below give just the missing name; the trace adds the layer file, and with
    // it the visit they belong to.
    SCOPED_TRACE(layer_file);
    ASSERT_TRUE(data_.Has(layer_file) && data_.Has(scene_file)) << scene_file;
    LayerTree tree = ReadLayerTree(layer_file, data_);
    tree.ids.insert(global.ids.begin(), global.ids.end());
    std::vector<std::string> names = kPlayLayerNames;
    // Three lists are joined for each visit. For P02 they are the play layer's names, the names in
    // the "LAB" row and those in the "P02" row; a visit without its own row gets the first two.
    const std::vector<std::string>& lab_names = kSceneScriptNames.at("LAB");
    names.insert(names.end(), lab_names.begin(), lab_names.end());
    if (auto visit_names = kSceneScriptNames.find(code); visit_names != kSceneScriptNames.end())
      names.insert(names.end(), visit_names->second.begin(), visit_names->second.end());
    // The failure text relies on the trace above to say which file lacks the name.
    for (const std::string& name : names) EXPECT_EQ(tree.ids.count(name), 1u) << "does not declare " << name;
    std::map<std::string, SceneObject> scene = ReadSceneObjects(data_, scene_file);
    // The visit's scene is completed with the lab's shared one. Where both hold an ID, insert
    // keeps the visit's entry; the check below asks only whether the ID is there, so it does not
    // matter which wins.
    scene.insert(lab_objects.begin(), lab_objects.end());
    for (const std::string& object : objects) {
      // Two separate demands: the object must stand in one of the two scene files, and the visit's
      // layer must declare its ID. Either can fail alone, which tells which of the files needs the
      // entry.
      EXPECT_EQ(scene.count(object), 1u) << scene_file << " and the lab's scene lack " << object;
      EXPECT_EQ(tree.ids.count(object), 1u) << object << " has no picture";
    }
    // The acquired potions' cards are drawn on the table.
    for (const char* card : LabPotionCardItems) EXPECT_EQ(tree.ids.count(card), 1u) << card << " has no picture";
  }
  // The shared files do not depend on the visit, so they are checked once, after the loop.
  for (const char* file : kLabFiles) EXPECT_TRUE(data_.Has(file)) << file;
  // Stays false until the text is met and cannot go back, as the old value is the first operand of
  // the "or" below. One text in the whole file is enough.
  bool text = false;
  const CSMXMLNode texts = data_.Read("Data\\AdventureText.xml");
  for (int i = 0; i < texts.GetChildCount(); ++i) {
    for (int t = 0; t < texts.GetChild(i).GetChildCount(); ++t) {
      const CSMXMLNode string = texts.GetChild(i).GetChild(t);
      const char* id = string.GetAttribute("ID");
      // The null test stands before the comparison because building a std::string from a null
      // pointer is undefined, and an element without an ID may come up here.
      text = text || (NameIs(string, "String") && id != nullptr && std::string(id) == "CLEAR_POTION");
    }
  }
  EXPECT_TRUE(text) << "no adventure text CLEAR_POTION";
  bool conversation = false;
  // Held in a variable because at() below returns a reference into the map. Looping directly over
  // the result of a temporary map would leave that reference dangling under the older rules for
  // range loops.
  const std::map<std::string, std::vector<CSMXMLNode>> scenes = VisitsByScene();
  // Must precede at("LAB"), which would throw on a missing key instead of giving a plain failure.
  ASSERT_EQ(scenes.count("LAB"), 1u);
  // The conversation may stand in whichever lab visit; finding it in one is enough.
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
  // One expectation: the conversation must stand exactly once in the given visit and have exactly
  // this many pausing lines.
  struct Wanted {
    int visit;  // 1-based, as the file has it
    const char* conversation;
    int pauses;
  };
  // A count of 0 is a demand too: a pause added to such a conversation fails the test, just as a
  // pause lost from one that needs it does. When a script gains or loses a wait, its row has to
  // change along with the data file.
  const Wanted wanted[] = {
      {1, "LAB1_CONVO_1", 1},
      {1, "LAB1_CONVO_2", 1},
      {2, "LAB2_CONVO1", 2},
      {2, "LAB2_CONVO2", 1},
      {2, "LAB2_CONVO3", 1},
      {2, "LAB2_CONVO_BUSY_TEACUP", 0},
      {3, "LAB3_CONVO_INTRO", 0},
      {3, "LAB3_CONVO", 0},
      {4, "LAB4_CONVO_INTRO", 0},
      {4, "LAB4_CONVO_CARD1", 0},
      {4, "LAB4_CONVO_CARD2", 0},
      {5, "LAB5_CONVO_INTRO", 0},
      {5, "LAB5_CONVO_OUTRO", 0},
      {6, "LAB6_CONVO_OUTRO1", 0},
      {6, "LAB6_CONVO_OUTRO2", 0},
  };
  // Copies the vector out before the temporary map is destroyed at the end of the statement. If
  // there were no lab visits, the subscript would make an empty vector, and the size check for the
  // first row would fail.
  const std::vector<CSMXMLNode> lab = VisitsByScene()["LAB"];
  for (const Wanted& w : wanted) {
    SCOPED_TRACE(w.conversation);
    // Guards the subscript on the next line, which does no bounds check of its own.
    ASSERT_LE(w.visit, static_cast<int>(lab.size()));
    // The position in the file is taken as the visit's number: a row for visit 2 reads element 1.
    // The Index attribute is not consulted, so the lab's visits have to be listed in order.
    const CSMXMLNode visit = lab[static_cast<size_t>(w.visit - 1)];
    // Counted and not just noted, so that a second conversation with the same ID in the visit is a
    // failure as well.
    int found = 0;
    int pauses = 0;
    for (int c = 0; c < visit.GetChildCount(); ++c) {
      const CSMXMLNode conversation = visit.GetChild(c);
      const char* id = conversation.GetAttribute("ID");
      // IDs are compared exactly, case included, and the null test again comes before the
      // std::string is made.
      if (!NameIs(conversation, "Conversation") || id == nullptr || std::string(id) != w.conversation) continue;
      ++found;
      for (int l = 0; l < conversation.GetChildCount(); ++l) {
        const char* pause = conversation.GetChild(l).GetAttribute("Pause");
        // Adds 1 for each line whose Pause reads "true" in any case. An absent attribute is ruled
        // out first and adds 0, as does any other value. For LAB2_CONVO1 two such lines are
        // needed, and one or three would fail.
        pauses += pause != nullptr && EqualsNoCase(pause, "true");
      }
    }
    // Needed beside the count of pauses: a conversation that is missing altogether has 0 pauses
    // and would satisfy every row that asks for 0.
    EXPECT_EQ(found, 1);
    EXPECT_EQ(pauses, w.pauses);
  }
}

}  // namespace


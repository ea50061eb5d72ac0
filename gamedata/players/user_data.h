// One player: id and name, where the player stands in the story, the
// one-time hints and story beats already seen, the hidden objects earlier
// searches asked for, and the story progress. The current player is the
// program's `CurrentUser`; each player has a file "<id>.usr" in the user
// data folder.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "gamedata/players/progress_data.h"
#include "gamedata/players/story_counts.h"
#include "runtime/core/archive.h"
#include "runtime/core/string.h"

class CActivityBase;
class CSceneVisit;

class CUserData : public CSMSerializable {
 public:
  // An empty name and a reset record without a player (id -1).
  CUserData();
  ~CUserData() override = default;
  CUserData(const CUserData&) = default;
  CUserData& operator=(const CUserData&) = default;

  // The player file's record in the stream's mode. Clears IsCorrupt first;
  // a load ends with the stream's valid flag telling whether the check
  // value matched, and starts the working progress from the saved one.
  void Serialize(CSMArchive& archive) override;

  // Every field to its start value except Name and ListValue.
  void Reset(int32_t id);
  // Starts the story again for the same player: as Reset, but the one-time
  // hints stay shown and the id, name, list value and corrupt flag stay.
  void ResetProgress();

  // Reads the player file of `id`. True when it is valid (the fields then
  // hold the file); otherwise the record is reset to `id` and the file
  // left as it is.
  bool Load(int32_t id);
  // Writes the player file (nothing without a player, id -1). False when
  // the file could not be written, or the record holds a value the file
  // cannot carry; the old file then stays as it was.
  bool Save();
  // The player chosen or created: the file's record when it is valid (its
  // name and list value win); a fresh player with the given name and list
  // value when there is no file; when the file is damaged, a fresh player
  // too, with the damaged file and the player's scene saves set aside as
  // ".bad" and IsCorrupt set so that the player is told.
  void LoadOrCreate(int32_t id, const CSMString& name, int32_t list_value);

  // Reads the record from `archive` into this player only when the whole
  // record is valid for `id` (magic, version, id, check value and every
  // index in range); otherwise nothing changes. The player file loaders
  // and the fuzzer share it.
  bool ReadValidRecord(CSMArchive& archive, int32_t id);
  // Whether every index lies in its table and every list fits the file.
  bool IsValid() const;

  // The running activity of the current visit in the story data (loaded
  // when needed), or null; an activity index past the end of the visit
  // answers its last activity.
  CActivityBase* GetCurrentActivity() const;
  // Moves to the next activity of the current visit; false, and nothing
  // changes, at its last.
  bool AdvanceActivity();

  int32_t PlayerId = -1;
  CSMString Name;
  // Carried between the player-list entry and the file; 0 for new players.
  int32_t ListValue = 0;
  bool IntroComicSeen = false;
  // The story beat chosen at the end of a visit, not shown on the map yet.
  int32_t PendingStoryBeat = 0;
  bool StoryBeatSeen[story::kStoryBeatSlots] = {};
  // Where the main menu's Play resumes (story::kResumeScene, kResumeLab,
  // kResumeMap).
  int32_t ResumePlace = story::kResumeLab;
  // The intro comic plays only while this and IntroComicSeen are both off.
  bool SecondIntroFlag = false;
  // Kept and stored; nothing reads them yet. The flag is on for a new player
  // and off once the story has started over.
  int32_t ReservedValue = 0;
  uint32_t ShownHintBits = 0;
  bool ReservedFlag = true;
  // For each scene and its first visits: the positions, among the scene's
  // collection objects in list order, of the objects its search asked for.
  std::set<int32_t> UsedObjectSets[kSceneCount][story::kRecordedVisits];
  // The display names of every object asked for so far, in byte order.
  std::set<std::string> UsedObjectNames;
  // The current place: scene (kLabSceneIndex in the lab), 0-based visit
  // (in the lab the lab visit) and activity. The activity is not stored.
  int32_t SceneIndex = kLabSceneIndex;
  int32_t VisitIndex = 0;
  int32_t ActivityIndex = 0;
  // Milliseconds until the hint is ready again; -1 when ready.
  int32_t HintRechargeLeft = -1;
  CProgressData Progress;
  // The last load found a damaged file; the main menu tells the player and
  // clears it.
  bool IsCorrupt = false;

 private:
  enum class FileState { kMissing, kValid, kInvalid };
  FileState ReadFile(int32_t id);
  CSceneVisit* GetCurrentVisit() const;
  void SerializeCheckValue(CSMArchive& archive);

  // Of the last record read or written.
  int32_t magic_ = 0;
  int32_t version_ = 0;
};

// The current player, defined with the program's other static objects.
extern CUserData CurrentUser;

// The current place, as every screen reads and writes it.
inline int32_t& CurrentSceneIndex = CurrentUser.SceneIndex;
inline int32_t& CurrentVisitIndex = CurrentUser.VisitIndex;
inline int32_t& CurrentActivityIndex = CurrentUser.ActivityIndex;

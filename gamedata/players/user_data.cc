#include "gamedata/players/user_data.h"

#include "gamedata/players/player_files.h"
#include "gamedata/players/record_fields.h"
#include "gamedata/scene/scene_visits.h"
#include "platform/files.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/screen/screen_manager.h"

namespace {

constexpr int32_t kUserFileMagic = 0x5359;  // "SY"
constexpr int32_t kUserFileVersion = 1;
// Counts travel in 16 signed bits.
constexpr size_t kMaxCount = 32767;

void SerializeNames(CSMArchive& archive, std::set<std::string>& names) {
  int32_t count = static_cast<int32_t>(names.size());
  SerializeInt16(archive, count);
  if (archive.IsStoring()) {
    for (const std::string& name : names) {
      CSMString text(std::string_view{name});
      archive.SerializeString(text);
    }
    return;
  }
  names.clear();
  if (count < 0) {
    archive.MarkCorrupt();
    return;
  }
  for (int32_t i = 0; i < count && !archive.AtEnd(); ++i) {
    CSMString text;
    archive.SerializeString(text);
    names.insert(text.str());
  }
}

}  // namespace

// The fields' own start values are those of a reset record without a player.
CUserData::CUserData() = default;

void CUserData::Reset(int32_t id) {
  CSMString name = Name;
  int32_t list_value = ListValue;
  *this = CUserData();
  PlayerId = id;
  Name = name;
  ListValue = list_value;
}

void CUserData::ResetProgress() {
  uint32_t hints = ShownHintBits;
  bool corrupt = IsCorrupt;
  Reset(PlayerId);
  ShownHintBits = hints;
  IsCorrupt = corrupt;
  ReservedFlag = false;
}

void CUserData::Serialize(CSMArchive& archive) {
  IsCorrupt = false;
  magic_ = kUserFileMagic;
  version_ = kUserFileVersion;
  SerializeInt16(archive, magic_);
  SerializeInt8(archive, version_);
  SerializeInt16(archive, PlayerId);
  archive.SerializeString(Name);
  SerializeInt8(archive, ListValue);
  SerializeInt16(archive, ResumePlace);
  SerializeInt16(archive, SceneIndex);
  SerializeInt16(archive, VisitIndex);
  SerializeBool(archive, SecondIntroFlag);
  archive.SerializeInt32(ReservedValue);
  archive.SerializeInt32(ShownHintBits);
  SerializeBool(archive, ReservedFlag);
  SerializeBool(archive, IntroComicSeen);
  SerializeInt16(archive, PendingStoryBeat);
  for (bool& seen : StoryBeatSeen) SerializeBool(archive, seen);
  for (int visit = 0; visit < story::kRecordedVisits; ++visit) {
    for (int scene = 0; scene < kSceneCount; ++scene) archive.SerializeIntSet(UsedObjectSets[scene][visit]);
  }
  SerializeNames(archive, UsedObjectNames);
  archive.SerializeInt32(HintRechargeLeft);
  Progress.Serialize(archive);
  SerializeCheckValue(archive);
}

// The standard CRC-32 of every byte so far, carried on over the product's
// key name: a file is bound to this game, not to the folder it is installed
// in, so moving or reinstalling the game keeps every player.
void CUserData::SerializeCheckValue(CSMArchive& archive) {
  archive.SetCrc(~archive.GetCrc());
  for (char ch : ProductKeyName.view()) archive.UpdateCrc(static_cast<uint8_t>(ch));
  // The archive's checksum stores (and compares with) the complement of its
  // register: hand it the complement of the check value.
  archive.SetCrc(~archive.GetCrc());
  archive.SerializeChecksum();
}

bool CUserData::IsValid() const {
  if (PlayerId < -1 || PlayerId > kMaxPlayerId) return false;
  if (!story::IsScene(SceneIndex) && SceneIndex != kLabSceneIndex) return false;
  if (VisitIndex < 0 || VisitIndex >= story::kVisitLimit) return false;
  if (PendingStoryBeat < 0 || PendingStoryBeat >= story::kStoryBeatSlots) return false;
  if (ResumePlace < story::kResumeScene || ResumePlace > story::kResumeMap) return false;
  if (UsedObjectNames.size() > kMaxCount) return false;
  for (const auto& scene : UsedObjectSets) {
    for (const std::set<int32_t>& visit : scene) {
      if (visit.size() > CSMArchive::kMaxIntSetSize) return false;
    }
  }
  // Only the saved progress goes into the file.
  return Progress.Saved.IsValid();
}

bool CUserData::ReadValidRecord(CSMArchive& archive, int32_t id) {
  CUserData record;
  record.Serialize(archive);
  bool valid = archive.GetValid() && record.magic_ == kUserFileMagic && record.version_ == kUserFileVersion &&
               record.PlayerId == id && record.IsValid();
  if (valid) *this = record;
  return valid;
}

CUserData::FileState CUserData::ReadFile(int32_t id) {
  CSMString path = GetUserFilePath(id);
  CSMArchive archive;
  if (!archive.OpenRead(path)) {
    // A file that is there but cannot be read must not be written over.
    return platform::Use<platform::Files>().Exists(path.view()) ? FileState::kInvalid : FileState::kMissing;
  }
  return ReadValidRecord(archive, id) ? FileState::kValid : FileState::kInvalid;
}

bool CUserData::Load(int32_t id) {
  if (ReadFile(id) == FileState::kValid) return true;
  Reset(id);
  return false;
}

bool CUserData::Save() {
  if (PlayerId == -1) return true;
  // A potion in progress that names no potion is none, and is stored so.
  if (!story::IsPotion(Progress.Saved.InProgressPotion)) Progress.Saved.InProgressPotion = kNoPotion;
  if (!IsValid()) return false;
  CSMArchive archive;
  if (!archive.OpenWriteOwnerOnly(GetUserFilePath(PlayerId))) return false;
  Serialize(archive);
  return archive.Close();
}

void CUserData::LoadOrCreate(int32_t id, const CSMString& name, int32_t list_value) {
  FileState state = ReadFile(id);
  if (state == FileState::kValid) return;
  Reset(id);
  Name = name;
  ListValue = list_value;
  if (state == FileState::kInvalid) {
    IsCorrupt = true;
    SetAsidePlayerFiles(id);
  }
}

CSceneVisit* CUserData::GetCurrentVisit() const {
  if (SceneVisitsCache == nullptr && ScreenManager != nullptr && ScreenManager->ResourceManager != nullptr)
    LoadSceneVisits(*ScreenManager->ResourceManager);
  return SceneVisitsCache != nullptr ? SceneVisitsCache->GetVisit(SceneIndex, VisitIndex) : nullptr;
}

CActivityBase* CUserData::GetCurrentActivity() const {
  CSceneVisit* visit = GetCurrentVisit();
  if (visit == nullptr || visit->GetActivityCount() == 0) return nullptr;
  int count = visit->GetActivityCount();
  return visit->GetActivity(ActivityIndex < count ? ActivityIndex : count - 1);
}

bool CUserData::AdvanceActivity() {
  CSceneVisit* visit = GetCurrentVisit();
  if (visit == nullptr || ActivityIndex + 1 >= visit->GetActivityCount()) return false;
  ++ActivityIndex;
  return true;
}

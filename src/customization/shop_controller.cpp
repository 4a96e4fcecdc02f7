// ShopController: selection, look-ups and the counts of the skin catalogue.
#include "customization/shop_controller.h"

#include <algorithm>
#include <utility>

#include "customization/custom_skin_info.h"
#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/wiring.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
struct KindKeys {
  const char* selection;  // the key of the stored selection
  const char* fallback;   // the skin worn when the selection names none of the kind
  const char* name;       // for the log
};

// BALL leaves the switch for the last return, so a value outside the enum would get the ball's
// keys too. Apply turns such a value away through ListOf before it asks here.
KindKeys KeysOf(ItemType type) {
  switch (type) {
    case ItemType::NET:
      return {keys::kNet, keys::kDefaultNet, "net"};
    case ItemType::HOOP:
      return {keys::kHoop, keys::kDefaultHoop, "hoop"};
    case ItemType::BALL:
      break;
  }
  return {keys::kBall, keys::kDefaultBall, "ball"};
}

// A skin without a CustomSkinInfo counts as REGULAR, so a perfect streak never unlocks it. The
// skin itself must not be null.
SkinUnlockType UnlockTypeOf(const Node* skin) {
  const CustomSkinInfo* info = skin->GetComponent<CustomSkinInfo>();
  return info ? info->unlockType : SkinUnlockType::REGULAR;
}
}  // namespace

// Points at the member list itself, so it stays valid as long as the controller does. Null comes
// back only for a value that is none of the three kinds.
const std::vector<Node*>* ShopController::ListOf(ItemType type) const {
  switch (type) {
    case ItemType::BALL:
      return &balls;
    case ItemType::HOOP:
      return &hoops;
    case ItemType::NET:
      return &nets;
  }
  return nullptr;
}

// Only a stored 1 means unlocked; another number, such as 0 or 2, reads as locked.
bool ShopController::IsUnlocked(const std::string& id) { return Storage::GetInt(id) == 1; }

// A scan in list order: of two skins with the same name the first is found and the later one can't
// be reached by id. It reads the name of each entry up to the match, so the list must hold no
// null.
Node* ShopController::GetItemPrefabById(const std::string& id, ItemType type) const {
  const std::vector<Node*>* list = ListOf(type);
  if (!list) return nullptr;
  for (Node* skin : *list)
    if (skin->name() == id) return skin;
  return nullptr;
}

void ShopController::CheckWiring(WiringReport& report) const {
  bool listsWhole = true;
  for (const auto& [list, field] : {std::pair{&balls, "ShopController.balls (an empty entry)"},
                                    std::pair{&hoops, "ShopController.hoops (an empty entry)"},
                                    std::pair{&nets, "ShopController.nets (an empty entry)"}}) {
    bool whole = std::find(list->begin(), list->end(), nullptr) == list->end();
    report.RequireThat(field, whole);
    listsWhole = listsWhole && whole;
  }
  // The look-ups below read the names of the entries, so they run only once all three lists are
  // known to hold no null. Otherwise the empty entry alone is reported.
  if (listsWhole) {
    // A kind's default skin is what a selection of no skin falls back to.
    report.Require("ShopController.balls (with the default ball)",
                   GetItemPrefabById(keys::kDefaultBall, ItemType::BALL));
    report.Require("ShopController.hoops (with the default hoop)",
                   GetItemPrefabById(keys::kDefaultHoop, ItemType::HOOP));
    report.Require("ShopController.nets (with the default net)",
                   GetItemPrefabById(keys::kDefaultNet, ItemType::NET));
  }
  // The tabs the buttons go into (and the screens open and close), each holding its container.
  report.Require("ShopController.ballsTab", ballsTab);
  report.Require("ShopController.hoopsTab", hoopsTab);
  report.Require("ShopController.netsTab", netsTab);
  for (const auto& [tab, field] : {std::pair{ballsTab, "ShopController.ballsTab's container"},
                                   std::pair{hoopsTab, "ShopController.hoopsTab's container"},
                                   std::pair{netsTab, "ShopController.netsTab's container"}})
    if (tab) report.Require(field, tab->child(0));
  report.Require("ShopController.shopButtonPrefab", shopButtonPrefab);
  // The components can be asked for only when the prefab is set; an unset one is already reported
  // by the line before.
  if (shopButtonPrefab) {
    report.Require("ShopController.shopButtonPrefab's Image",
                   shopButtonPrefab->GetComponent<Image>());
    report.Require("ShopController.shopButtonPrefab's Button",
                   shopButtonPrefab->GetComponent<Button>());
  }
}

// Compares addresses, not names: a button's showcase copy of a skin is not held, even under the
// same id. A null skin gives false.
bool ShopController::Holds(const Node* skin, ItemType type) const {
  const std::vector<Node*>* list = ListOf(type);
  return skin && std::find(list->begin(), list->end(), skin) != list->end();
}

void ShopController::Apply(const std::string& id, ItemType type) {
  if (!ListOf(type)) return;
  const KindKeys k = KeysOf(type);
  Node* skin = GetItemPrefabById(id, type);
  std::string stored = id;
  if (!skin) {
    // An edited settings file or a skin gone from the scene: without a skin of the kind
    // there would be no ball pool, so the default is worn and remembered instead.
    skin = GetItemPrefabById(k.fallback, type);
    stored = k.fallback;
    HF_LOG("No %s skin named '%s': wearing '%s'", k.name, id.c_str(), k.fallback);
  }
  switch (type) {
    case ItemType::NET:
      selectedNet = skin;
      break;
    case ItemType::HOOP:
      selectedHoop = skin;
      break;
    case ItemType::BALL:
      selectedBall = skin;
      break;
  }
  if (hooks.skinApplied) hooks.skinApplied(type);
  Storage::Save(k.selection, stored);
}

// Uses the same test as GetRandomLocked, so true here means that a draw with the same arguments
// has at least one candidate.
bool ShopController::HasAvailableLocked(ItemType type, SkinUnlockType unlockType) const {
  const std::vector<Node*>* list = ListOf(type);
  if (!list) return false;
  for (Node* skin : *list)
    if (!IsUnlocked(skin->name()) && UnlockTypeOf(skin) == unlockType) return true;
  return false;
}

// Gathers the matching skins first and draws one index among them, so locked skins of another
// unlock type don't affect the draw. Null means there was nothing to draw from.
Node* ShopController::GetRandomLocked(ItemType type, SkinUnlockType unlockType) const {
  const std::vector<Node*>* list = ListOf(type);
  if (!list) return nullptr;
  std::vector<Node*> candidates;
  for (Node* skin : *list)
    if (!IsUnlocked(skin->name()) && UnlockTypeOf(skin) == unlockType) candidates.push_back(skin);
  if (candidates.empty()) return nullptr;
  return candidates[size_t(Engine::Get().random.Range(0, int(candidates.size())))];
}

int ShopController::GetTotalSkinsCount() const {
  return int(balls.size() + hoops.size() + nets.size());
}

int ShopController::GetUnlockedSkinsCount() const {
  int n = 0;
  for (const auto* list : {&balls, &hoops, &nets})
    for (Node* skin : *list)
      if (IsUnlocked(skin->name())) ++n;
  return n;
}

int ShopController::RecordPerfectStreak(int streak, std::vector<std::string>* unlocked) {
  // Held in memory through the run; the game stores it at the counted miss.
  if (streak > Storage::GetInt(keys::kBestStreak)) Storage::SaveLater(keys::kBestStreak, streak);
  if (streak < kStreakToWin) return 0;
  SettingsBatch batch(GetSettings());  // every skin the streak wins, in one write
  int kinds = 0;
  for (ItemType type : {ItemType::BALL, ItemType::HOOP, ItemType::NET})
    for (Node* skin : *ListOf(type))
      if (UnlockTypeOf(skin) == SkinUnlockType::CHALLENGE && !IsUnlocked(skin->name())) {
        Storage::Save(skin->name(), 1);
        kinds |= 1 << int(type);
        if (unlocked) unlocked->push_back(skin->name());
      }
  return kinds;
}

// A fraction from 0 to 1, not a number up to 100. The default skins are taken off both counts, so
// they don't show as progress: with 30 skins, 12 unlocked and a default count of 3, it is 9 / 27,
// about 0.33.
float ShopController::GetUnlockedPercent() const {
  const int toUnlock = GetTotalSkinsCount() - keys::kDefaultSkinCount;
  if (toUnlock <= 0) return 1;  // nothing left to win: the bar is full
  float p = float(GetUnlockedSkinsCount() - keys::kDefaultSkinCount) / float(toUnlock);
  // Fewer unlocked skins than the default count would give a negative fraction; the clamp makes it
  // 0.
  return std::clamp(p, 0.0f, 1.0f);
}

}  // namespace hf

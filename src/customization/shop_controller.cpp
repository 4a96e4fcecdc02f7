// ShopController: selection, look-ups and the counts of the skin catalogue.
#include "customization/shop_controller.h"

#include "customization/custom_skin_info.h"
#include "persistence/storage.h"
#include "platform/core/engine.h"

namespace hf {

void (*ShopController::OnSkinApplied)(ItemType type) = nullptr;

namespace {
constexpr int kDefaultSkins = 4;  // "Ball", "Hoop", "Net", "NoNet": unlocked at every start

SkinUnlockType UnlockTypeOf(const Node* skin) {
  const CustomSkinInfo* info = skin->GetComponent<CustomSkinInfo>();
  return info ? info->unlockType : SkinUnlockType::REGULAR;
}
}  // namespace

void ShopController::RemapReferences(const CloneContext& ctx) {
  for (auto* list : {&balls, &hoops, &nets})
    for (auto*& n : *list) n = ctx.Map(n);
  selectedBall = ctx.Map(selectedBall);
  selectedHoop = ctx.Map(selectedHoop);
  selectedNet = ctx.Map(selectedNet);
  tryCandidate = ctx.Map(tryCandidate);
}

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

bool ShopController::IsUnlocked(const std::string& id) { return Storage::GetInt(id) == 1; }

Node* ShopController::GetItemPrefabById(const std::string& id, ItemType type) const {
  const std::vector<Node*>* list = ListOf(type);
  if (!list) return nullptr;
  for (Node* skin : *list)
    if (skin && skin->name() == id) return skin;
  return nullptr;
}

void ShopController::Apply(const std::string& id, ItemType type) {
  Node* skin = GetItemPrefabById(id, type);
  const char* key = nullptr;
  switch (type) {
    case ItemType::NET:
      selectedNet = skin;
      key = "net";
      break;
    case ItemType::HOOP:
      selectedHoop = skin;
      key = "hoop";
      break;
    case ItemType::BALL:
      selectedBall = skin;
      key = "ball";
      break;
  }
  if (!key) return;
  if (skin && OnSkinApplied) OnSkinApplied(type);
  Storage::Save(std::string(key), std::string(id));
}

bool ShopController::HasAvailableLocked(ItemType type, SkinUnlockType unlockType) const {
  const std::vector<Node*>* list = ListOf(type);
  if (!list) return false;
  for (Node* skin : *list)
    if (skin && !IsUnlocked(skin->name()) && UnlockTypeOf(skin) == unlockType) return true;
  return false;
}

Node* ShopController::GetRandomLocked(ItemType type, SkinUnlockType unlockType) const {
  const std::vector<Node*>* list = ListOf(type);
  if (!list) return nullptr;
  std::vector<Node*> candidates;
  for (Node* skin : *list)
    if (skin && !IsUnlocked(skin->name()) && UnlockTypeOf(skin) == unlockType)
      candidates.push_back(skin);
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
      if (skin && IsUnlocked(skin->name())) ++n;
  return n;
}

float ShopController::GetUnlockedPercent() const {
  return float(GetUnlockedSkinsCount() - kDefaultSkins) /
         float(GetTotalSkinsCount() - kDefaultSkins);
}

}  // namespace hf

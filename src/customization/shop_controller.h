#pragma once
// ShopController: owns the skin catalogue (three ordered lists of skin objects), the selected
// skin of each kind and the try-before-unlock state. It records a selection (Apply), looks
// skins up by id and answers the prize machine's and progress bars' questions about locked
// and unlocked skins. A skin's lock state is the stored integer under its id (1: unlocked).
//
// Scene wiring: balls, hoops, nets (skin objects: nodes named by skin id, each carrying a
// CustomSkinInfo; ball skins carry a complete ball, hoop and net skins a MeshRenderer),
// selectedColor, defaultColor, itemLockedColor. The shop screen's tabs and button template
// come with the shop screen.
#include <string>
#include <vector>

#include "customization/skin_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace hf {

class Node;

class ShopController : public Behaviour {
 public:
  HF_COMPONENT_CLONE(ShopController)
  void RemapReferences(const CloneContext& ctx) override;

  std::vector<Node*> balls;
  std::vector<Node*> hoops;
  std::vector<Node*> nets;
  Node* selectedBall = nullptr;
  Node* selectedHoop = nullptr;
  Node* selectedNet = nullptr;
  Node* tryCandidate = nullptr;
  ItemType tryCandidateType = ItemType::BALL;
  TryAttemptState tryState = TryAttemptState::NONE;
  Color selectedColor;
  Color defaultColor;
  Color itemLockedColor;

  // What selecting a skin of a kind does to play (re-skins the balls, hoop or net). The run
  // controller installs it; unset, a selection is only recorded.
  static void (*OnSkinApplied)(ItemType type);

  // Records the selection of a kind: selects the skin, applies it to play, stores the id.
  void Apply(const std::string& id, ItemType type);
  bool HasAvailableLocked(ItemType type, SkinUnlockType unlockType) const;
  Node* GetRandomLocked(ItemType type, SkinUnlockType unlockType) const;
  float GetUnlockedPercent() const;
  int GetTotalSkinsCount() const;
  int GetUnlockedSkinsCount() const;

  static bool IsUnlocked(const std::string& id);
  Node* GetItemPrefabById(const std::string& id, ItemType type) const;

 private:
  const std::vector<Node*>* ListOf(ItemType type) const;
};

}  // namespace hf

#pragma once
// ShopController: owns the skin catalogue (three ordered lists of skin objects), the selected
// skin of each kind and the try-before-unlock state. It records a selection (Apply), looks
// skins up by id and answers the prize machine's and progress bars' questions about locked
// and unlocked skins. A skin's lock state is the stored integer under its id (1: unlocked).
// It sits on the shop canvas and builds the three tabs of buttons once (Init), redraws their
// locked, unlocked and selected looks (RefreshShop) and handles a press on one
// (shop_controller_tabs.cpp).
//
// Scene wiring: balls, hoops, nets (skin objects: nodes named by skin id, each carrying a
// CustomSkinInfo; ball skins carry a complete ball, hoop and net skins a MeshRenderer),
// ballsTab, hoopsTab, netsTab (each tab's first child is the container of its buttons),
// shopButtonPrefab (a button with an Image, its lock mark as first child), selectedColor,
// defaultColor, itemLockedColor; checked at assembly (CheckWiring) and trusted after. The
// hooks are optional by design: each says what happens unset.
#include <functional>
#include <string>
#include <vector>

#include "customization/skin_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace hf {

class Node;

// What the catalogue asks of the run and the screens; every hook may be left empty.
struct ShopHooks {
  // What selecting a skin of a kind does to play (re-skins the balls, hoop or net), installed
  // by the run controller; unset, a selection is only recorded.
  std::function<void(ItemType type)> skinApplied;
  // What the screens do for a press: leave the shop (the selected skin pressed again), open
  // the info panel on a page (a locked skin). Unset, nothing.
  std::function<void()> leaveShop;
  std::function<void(InfoType type)> openInfo;
  // A ball skin's resting turn (its ball behaviour's idleRotation), installed by the run
  // controller; unset, no turn.
  std::function<Vec3(const Node& skin)> idleRotationOf;
};

class ShopController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(ShopController)

  std::vector<Node*> balls;
  std::vector<Node*> hoops;
  std::vector<Node*> nets;
  Node* selectedBall = nullptr;
  Node* selectedHoop = nullptr;
  Node* selectedNet = nullptr;
  Node* tryCandidate = nullptr;
  ItemType tryCandidateType = ItemType::BALL;
  TryAttemptState tryState = TryAttemptState::NONE;
  Node* ballsTab = nullptr;
  Node* hoopsTab = nullptr;
  Node* netsTab = nullptr;
  Node* shopButtonPrefab = nullptr;
  Node* selectedButton = nullptr;  // the ball button showing the selection
  Node* selectedButtonHoop = nullptr;
  Node* selectedButtonNet = nullptr;
  Color selectedColor;
  Color defaultColor;
  Color itemLockedColor;

  // Canvas units of the button grid: three columns, rows going down, a gap between sections.
  static constexpr float kColumn = 170;
  static constexpr float kRow = 170;
  static constexpr float kTop = -130;
  static constexpr float kSectionGap = 310;
  // Over the balls won by a streak, in the gap before them: how they are won.
  static constexpr const char* kStreakText = "MAKE 10 PERFECTS IN A ROW";
  static constexpr float kDepth = 160;

  ShopHooks hooks;

  // The best streak of perfects in a row is kept under keys::kBestStreak; a run that reaches
  // kStreakToWin unlocks every CHALLENGE skin.
  static constexpr int kStreakToWin = 10;
  // A run's streak of perfects grew to streak: keeps the best, and at kStreakToWin unlocks the
  // CHALLENGE skins still locked. Gives the kinds newly unlocked as bits (1 << ItemType), and
  // the ids of the skins in `unlocked` when given.
  int RecordPerfectStreak(int streak, std::vector<std::string>* unlocked = nullptr);

  // Builds the three tabs of buttons, once; then RefreshShop.
  void Init();
  // Every button's locked or unlocked look and the highlight of the stored selection.
  void RefreshShop();
  // A press on a shop button (its click handler).
  void ClickedOnItem(Node* button, ItemType type);
  // While the shop is shown, the showcases of the open tab turn: balls about the screen's
  // vertical axis, hoops and nets swaying to show their depth.
  void Update() override;

  void CheckWiring(WiringReport& report) const override;

  // Records the selection of a kind: selects the skin, applies it to play, stores the id.
  void Apply(const std::string& id, ItemType type);
  bool HasAvailableLocked(ItemType type, SkinUnlockType unlockType) const;
  Node* GetRandomLocked(ItemType type, SkinUnlockType unlockType) const;
  float GetUnlockedPercent() const;
  int GetTotalSkinsCount() const;
  int GetUnlockedSkinsCount() const;

  static bool IsUnlocked(const std::string& id);
  Node* GetItemPrefabById(const std::string& id, ItemType type) const;
  // Whether `skin` is one of the catalogue's skins of that kind.
  bool Holds(const Node* skin, ItemType type) const;

 private:
  const std::vector<Node*>* ListOf(ItemType type) const;
  Node* TabOf(ItemType type) const;
  Node*& SelectedButtonOf(ItemType type);
  // A line of text across the grid at height `rowTop` (the button template's caption, copied).
  void SectionLabel(Node* container, float rowTop, const char* text);
  Node* MakeButton(Node* skin, ItemType type, Node* container, Vec3 at, float scale, Vec3 pos,
                   Vec3 euler);
  void RefreshTab(ItemType type);

  struct Showcase {
    Node* copy;
    Quat rest;  // the placed rotation the turn starts from
    ItemType type;
  };
  std::vector<Showcase> showcases_;
  int turnFrames_ = 0;
};

}  // namespace hf

// ShopController: the three tabs of buttons, their looks and a press on one of them.
#include <algorithm>
#include <cmath>

#include "customization/custom_skin_info.h"
#include "customization/shop_controller.h"
#include "persistence/settings_keys.h"
#include "persistence/storage.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/portable_math.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/physics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
// Builds the shop's three grids of buttons, keeps their looks in step with the stored lock states
// and selections, and answers a press. Init makes one button per skin, each holding a copy of the
// skin as its showcase, and ends in a refresh. A button's name is its skin's id, from which
// RefreshTab and ClickedOnItem reach the catalogue and the stored lock state. The order of a
// button's children matters too: the refresh expects the showcase first and the lock mark second.
// Update turns the copies gathered in showcases_ while their tab is open.
constexpr float kBallShowcaseScale = 141;
constexpr float kHoopShowcaseScale = 65;
constexpr float kNetShowcaseScale = 50;
const Vec3 kHoopShowcasePosition{0, 0, -60};
const Vec3 kNetShowcasePosition{0, -10, -60};
const Vec3 kHoopShowcaseRotation{-25, 0, 0};
const Vec3 kNetShowcaseRotation{0, 90, 0};

Node* Container(Node* tab) { return tab->child(0); }

void SetImageColor(Node* button, Color c) { button->GetComponent<Image>()->color = c; }

// Anchored 3D position inside the container, in canvas units.
void Place(Node* n, Vec3 at) {
  if (auto* rt = n->GetComponent<RectTransform>()) {
    // FitContainer measures the grid by anchoredPosition3D, so it has to be set along with the
    // local position.
    rt->anchoredPosition3D = at;
    n->SetLocalPosition(at);
  } else {
    n->SetLocalPosition(at);
  }
}

// A ball's showcase copy shows the ball and nothing else: no body, no collider, a ball
// behaviour that never wakes, no shadows, and none of the ball's own shadow and effect
// children. Hoop and net copies are shown as they are.
void MakeShowcase(Node* copy, ItemType type) {
  if (type != ItemType::BALL) {
    copy->SetActive(true);
    return;
  }
  // Behaviours are switched off, not removed: RefreshTab still looks for the copy's CustomSkinInfo
  // to tell a button from other children.
  std::vector<Behaviour*> behaviours;
  copy->GetComponents(behaviours);
  for (Behaviour* b : behaviours) b->SetEnabled(false);
  if (auto* body = copy->GetComponent<RigidBody>()) copy->RemoveComponent(body);
  if (auto* col = copy->GetComponent<SphereCollider>()) copy->RemoveComponent(col);
  if (auto* r = copy->GetComponent<MeshRenderer>()) {
    r->castShadows = false;
    r->receiveShadows = false;
  }
  for (size_t i = 0; i < copy->childCount(); ++i) copy->child(i)->SetActive(false);
  // Switched on last, once the behaviours are off and the physics parts gone.
  copy->SetActive(true);
}

// The container grows down to hold its lowest row, so its scroll view reaches every button.
void FitContainer(Node* container) {
  auto* rt = container->GetComponent<RectTransform>();
  if (!rt) return;
  float bottom = 0;
  for (size_t i = 0; i < container->childCount(); ++i)
    if (auto* b = container->child(i)->GetComponent<RectTransform>())
      bottom = std::max(bottom, -b->anchoredPosition3D.y + ShopController::kRow * 0.5f);
  // Rows go down in negative y, so -y is a depth. A lowest row at y = -810 gives bottom = 810 + 85
  // = 895 and a height of at least 937.5. The max keeps a container that is already taller as it
  // is.
  rt->sizeDelta.y = std::max(rt->sizeDelta.y, bottom + ShopController::kRow * 0.25f);
}
}  // namespace

// Callers use the result without a null check, so a new kind of item needs its own case here.
Node* ShopController::TabOf(ItemType type) const {
  switch (type) {
    case ItemType::BALL:
      return ballsTab;
    case ItemType::HOOP:
      return hoopsTab;
    case ItemType::NET:
      return netsTab;
  }
  return nullptr;
}

// Gives a reference to the member itself, so that RefreshTab and ClickedOnItem can assign the new
// button through it.
Node*& ShopController::SelectedButtonOf(ItemType type) {
  switch (type) {
    case ItemType::HOOP:
      return selectedButtonHoop;
    case ItemType::NET:
      return selectedButtonNet;
    case ItemType::BALL:
      break;
  }
  return selectedButton;
}

Node* ShopController::MakeButton(Node* skin, ItemType type, Node* container, Vec3 at, float scale,
                                 Vec3 pos, Vec3 euler) {
  Scene& scene = Engine::Get().scene;
  // The template is hidden, so its copy is too, and nothing of the skin's copy under it wakes
  // before it is made a showcase.
  Node* button = scene.Instantiate(*shopButtonPrefab);
  Node* copy = scene.Instantiate(*skin, button);
  MakeShowcase(copy, type);
  // The name is the key that the refresh and the press handler read back as the skin's id.
  button->SetName(skin->name());
  button->SetParent(container);
  button->SetActive(true);
  Place(button, at);
  button->GetComponent<Button>()->onClick = [this, button, type] { ClickedOnItem(button, type); };
  if (skin->name() == keys::kNoNet)
    if (Node* caption = button->Find("Caption")) {
      caption->SetActive(true);
      if (auto* t = caption->GetComponent<Text>()) t->SetText("NO NET");
    }
  button->SetLocalScale(Vec3(1));
  button->SetLocalRotation(Quat(1, 0, 0, 0));
  copy->SetParent(button);
  // The template's first child is the lock mark. Moving the showcase to index 0 pushes the mark to
  // index 1, where RefreshTab looks for it.
  copy->SetSiblingIndex(0);
  copy->SetLocalScale(Vec3(scale));
  copy->SetLocalPosition(pos);
  copy->SetLocalEulerAngles(euler);
  // The rest rotation is read after the Euler angles are set, as Update turns the copy from it.
  // The list holds plain pointers, so the copies must live as long as the controller updates.
  showcases_.push_back({copy, copy->localRotation(), type});
  return button;
}

// Does nothing when the template has no caption to copy. The label becomes a child of the
// container beside the buttons, and RefreshTab passes over it because it holds no skin copy.
void ShopController::SectionLabel(Node* container, float rowTop, const char* text) {
  Node* caption = shopButtonPrefab ? shopButtonPrefab->FindChild("Caption") : nullptr;
  if (!caption) return;
  Node* label = Engine::Get().scene.Instantiate(*caption);
  label->SetName("SectionLabel");
  label->SetParent(container);
  if (auto* rt = label->GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = Vec2(0.5f, 1);
    rt->sizeDelta = Vec2(3 * kColumn, 60);
  }
  // Half way up the gap: the row's half height plus half the room between the sections.
  Place(label, Vec3(0, rowTop + kSectionGap * 0.5f, kDepth));
  label->SetLocalScale(Vec3(1));
  if (auto* t = label->GetComponent<Text>()) {
    t->SetText(text);
    t->color = Color(1, 1, 1, 0.8f);
  }
  label->SetActive(true);
}

void ShopController::Init() {
  // Must come before the first MakeButton, which counts on copies of the template starting hidden.
  shopButtonPrefab->SetActive(false);
  Node* ballContainer = Container(ballsTab);
  {  // the balls, a section per unlock kind
    float top = kTop;
    int n = 0;
    SkinUnlockType current = SkinUnlockType::REGULAR;
    // A new section opens wherever the unlock kind differs from the ball before, so the balls of
    // one kind must stand together in the list; a kind that came back later would get a second
    // section.
    for (Node* skin : balls) {
      const auto* info = skin->GetComponent<CustomSkinInfo>();
      SkinUnlockType type = info ? info->unlockType : SkinUnlockType::REGULAR;
      // With 7 balls in the section just ended, its last row has index 2, and the next one starts
      // at -130 - 2 * 170 - 310 = -780.
      if (type != current) {
        // (n - 1) / 3 truncates toward zero: an empty first section starts at -440.
        top = top - float((n - 1) / 3) * kRow - kSectionGap;
        n = 0;
        current = type;
        if (type == SkinUnlockType::CHALLENGE) SectionLabel(ballContainer, top, kStreakText);
      }
      // Columns fall at x = -170, 0 and 170. The fifth ball of a section (n = 4) sits at x = 0,
      // one row below the top.
      Vec3 at(float(n % 3) * kColumn - kColumn, top - float(n / 3) * kRow, kDepth);
      // The resting turn is asked for once, here, so the hook has to be installed before Init
      // runs.
      MakeButton(skin, ItemType::BALL, ballContainer, at, kBallShowcaseScale, Vec3(0),
                 hooks.idleRotationOf ? hooks.idleRotationOf(*skin) : Vec3(0));
      ++n;
    }
  }
  auto grid = [](size_t i) {
    return Vec3(float(i % 3) * kColumn - kColumn, kTop - float(i / 3) * kRow, kDepth);
  };
  for (size_t i = 0; i < hoops.size(); ++i)
    MakeButton(hoops[i], ItemType::HOOP, Container(hoopsTab), grid(i), kHoopShowcaseScale,
               kHoopShowcasePosition, kHoopShowcaseRotation);
  Node* netContainer = Container(netsTab);
  for (size_t i = 0; i < nets.size(); ++i) {
    Node* button = MakeButton(nets[i], ItemType::NET, netContainer, grid(i), kNetShowcaseScale,
                              kNetShowcasePosition, kNetShowcaseRotation);
    if (i != 0) continue;
    // The container's design-time element (if it has one) goes into the first net's button.
    Node* element = netContainer->child(0);
    // In a container that started empty, child 0 is the button just made, and there is nothing to
    // move.
    if (element == button) continue;
    element->SetParent(button);
    Place(element, Vec3(0));
    element->SetLocalScale(Vec3(1));
  }
  // Runs after all buttons are placed, since the height comes from their positions.
  for (Node* tab : {ballsTab, hoopsTab, netsTab}) FitContainer(Container(tab));
  RefreshShop();
}

void ShopController::RefreshTab(ItemType type) {
  Node* container = Container(TabOf(type));
  // The highlight follows the stored id, not the selectedBall, selectedHoop and selectedNet
  // pointers.
  const std::string& stored = type == ItemType::BALL   ? Storage::ball
                              : type == ItemType::HOOP ? Storage::hoop
                                                       : Storage::net;
  for (size_t i = 0; i < container->childCount(); ++i) {
    Node* button = container->child(i);
    Node* copy = button->child(0);
    if (!copy || !copy->GetComponent<CustomSkinInfo>()) continue;
    const std::string& id = button->name();
    auto* shownRenderer = copy->GetComponent<MeshRenderer>();
    Node* skin = GetItemPrefabById(id, type);
    auto* refRenderer = skin ? skin->GetComponent<MeshRenderer>() : nullptr;
    // The catalogue skin's material is only read, as the reference for the copy's look.
    const Material* ref = refRenderer ? refRenderer->sharedMaterial().get() : nullptr;
    bool unlocked = IsUnlocked(id);
    if (shownRenderer && ref) {
      Material& shown = shownRenderer->material();
      if (type == ItemType::NET) {
        shown.shader = unlocked ? ref->shader : ShaderKind::ParticlesBlended;
        if (!unlocked) shown.SetColor("_EmisColor", Color(0, 0, 0, 1));
      } else if (unlocked) {
        shown.shader = ref->shader;
        if (ref->hasColorProperty) shown.color = ref->color;
      } else {
        shown.shader = ShaderKind::LockedDiffuse;
        // The tint starts from the reference colour each time, so repeated refreshes don't darken
        // it further: 0.5 * 0.8 stays 0.4.
        shown.color = ref->hasColorProperty ? itemLockedColor * ref->color : itemLockedColor;
      }
    }
    if (Node* lock = button->child(1)) lock->SetActive(!unlocked);
    // Each button first gets the plain colour, which also clears an earlier highlight before the
    // stored selection is marked.
    SetImageColor(button, defaultColor);
    if (id == stored) {
      SelectedButtonOf(type) = button;
      SetImageColor(button, selectedColor);
    }
  }
}

void ShopController::Update() {
  ++turnFrames_;
  const float spin = float(turnFrames_ % 360);  // a turn in 6 s
  // A full sway takes 240 frames and reaches 30 degrees either way: frame 60 gives Sin(pi / 2) =
  // 1, so +30.
  const float sway =
      30 * math::Sin(float(turnFrames_) * (3.14159265f / 120));  // 4 s back and forth
  const Vec3 up(0, 1, 0);
  for (const Showcase& s : showcases_) {
    Node* tab = TabOf(s.type);
    // A closed tab is skipped while the frame count runs on, so its showcases reopen in phase with
    // the others.
    if (!tab->activeSelf()) continue;
    float angle = s.type == ItemType::BALL ? spin : sway;
    // The turn is applied on the left of the rest rotation, so it goes about the parent's vertical
    // axis even for a tilted hoop. Starting from rest each frame keeps rounding errors from adding
    // up.
    s.copy->SetLocalRotation(AngleAxis(angle, up) * s.rest);
  }
}

void ShopController::RefreshShop() {
  for (ItemType type : {ItemType::BALL, ItemType::HOOP, ItemType::NET}) RefreshTab(type);
}

// A press ends in one of three ways: the selected skin leaves the shop, another unlocked skin
// becomes the selection, and a locked one becomes the try candidate and opens the info panel.
void ShopController::ClickedOnItem(Node* button, ItemType type) {
  if (!button) return;
  Node*& selected = SelectedButtonOf(type);
  const std::string id = button->name();
  if (selected && selected->name() == id) {
    if (hooks.leaveShop) hooks.leaveShop();
    return;
  }
  if (IsUnlocked(id)) {
    // No selected button (the stored selection named no skin): nothing to recolour.
    if (selected) SetImageColor(selected, defaultColor);
    // Writes the controller's own member through the reference, so the next press compares with
    // this button.
    selected = button;
    Apply(id, type);
    SetImageColor(button, selectedColor);
    return;
  }
  // The candidate and its kind are set before the hook runs, so the panel it opens can already
  // read them.
  tryCandidate = GetItemPrefabById(id, type);
  tryCandidateType = type;
  if (hooks.openInfo) hooks.openInfo(InfoType::LOCKED_ITEM);
}

}  // namespace hf

// The name page over the game-over screen: the name as typed, the server's word on it under
// it, and keys of its own (nameKeyA … nameKeyZ, nameKey0 … nameKey9, nameKeySpace,
// nameKeyShift, nameKeyDelete), then save and close. The keys stand six to a row in the
// alphabet's order: ten to a row would be thinner than a fingertip on a 320-pixel phone.
#include <string>

#include "app/scene/page_sheet.h"
#include "ui/name_screen.h"

namespace hf::app {

namespace {
constexpr float kKeyPitch = 165;
const Color kKeyColor(0.3f, 0.34f, 0.46f, 1);
}  // namespace

NameScreen* BuildNameScreen(UiBuilder& b, Node* gameover) {
  const SceneConfig& c = b.c;
  Node* panel = b.Stretch("NamePage", gameover);
  auto* screen = &panel->AddComponent<NameScreen>();
  NameScreen::Parts p;
  p.panel = panel;
  Node* sheet = PageSheet(b, panel, Vec2(kPageSheetWidth, kPageSheetHeight), "YOUR NAME",
                          "nameCloseButton", [screen] { screen->Close(); });
  Node* box = b.At("Field", sheet, Vec2(0.5f, 1), Vec2(0, -270), Vec2(940, 140));
  b.Fill(box, Color(1, 1, 1, 0.1f), 40);
  p.field = b.Label("nameField", box, Vec2(0.5f), Vec2(0), Vec2(900, 130), 64, "_");
  // Two lines: the server's reasons are a sentence.
  p.message = b.Label("nameMessage", sheet, Vec2(0.5f, 1), Vec2(0, -415), Vec2(960, 130), 38, "",
                      Color(1, 0.75f, 0.45f, 1));
  p.message->wrap = true;

  const char* rows[] = {"abcdef", "ghijkl", "mnopqr", "stuvwx", "yz0123", "456789"};
  for (int r = 0; r < 6; ++r) {
    std::string keys = rows[r];
    float left = -(float(keys.size()) - 1) * kKeyPitch / 2;
    for (size_t k = 0; k < keys.size(); ++k) {
      char ch = keys[k];
      std::string label(1, char(ch >= 'a' ? ch - 'a' + 'A' : ch));
      Node* key = b.ButtonNode(("nameKey" + label).c_str(), sheet, Vec2(0.5f, 1),
                               Vec2(left + kKeyPitch * float(k), -580 - kKeyPitch * float(r)),
                               Vec2(kKeyPitch - 10, kFingerButton), kKeyColor, 24);
      b.Label("Label", key, Vec2(0.5f), Vec2(0), Vec2(kKeyPitch - 14, 140), 56, label);
      b.ButtonOf(key)->onClick = [screen, ch] { screen->Type(ch); };
    }
  }
  struct Wide {
    const char* name;
    const char* label;
    float x, width;
  } wide[] = {{"nameKeyShift", "SHIFT", -340, 300},
              {"nameKeySpace", "SPACE", 0, 340},
              {"nameKeyDelete", "DEL", 340, 300}};
  for (const Wide& w : wide) {
    Node* key = b.ButtonNode(w.name, sheet, Vec2(0.5f, 1), Vec2(w.x, -580 - kKeyPitch * 6),
                             Vec2(w.width, kFingerButton), kKeyColor, 24);
    b.Label("Label", key, Vec2(0.5f), Vec2(0), Vec2(w.width - 10, 140), 44, w.label);
  }
  b.ButtonOf(sheet->Find("nameKeyShift"))->onClick = [screen] { screen->Shift(); };
  b.ButtonOf(sheet->Find("nameKeySpace"))->onClick = [screen] { screen->Type(' '); };
  b.ButtonOf(sheet->Find("nameKeyDelete"))->onClick = [screen] { screen->Delete(); };
  Node* save = b.ButtonNode("nameSaveButton", sheet, Vec2(0.5f, 0), Vec2(0, 120),
                            Vec2(520, kFingerButton), c.uiAccentColor);
  b.Label("Label", save, Vec2(0.5f), Vec2(0), Vec2(500, 130), 60, "SAVE");
  b.ButtonOf(save)->onClick = [screen] { screen->Save(); };
  screen->Wire(p);
  panel->SetActive(false);
  return screen;
}

}  // namespace hf::app

// The name page over the game-over screen: the name as typed, the server's word on it under
// it, and keys of its own (nameKeyA … nameKeyZ, nameKey0 … nameKey9, nameKeySpace,
// nameKeyShift, nameKeyDelete), then save and close.
#include <string>

#include "app/scene/page_sheet.h"
#include "ui/name_screen.h"

namespace hf::app {

NameScreen* BuildNameScreen(UiBuilder& b, Node* gameover) {
  const SceneConfig& c = b.c;
  Node* panel = b.Stretch("NamePage", gameover);
  auto* screen = &panel->AddComponent<NameScreen>();
  NameScreen::Parts p;
  p.panel = panel;
  Node* sheet = PageSheet(b, panel, Vec2(1040, 1500), "YOUR NAME", "nameCloseButton",
                          [screen] { screen->Close(); });
  Node* box = b.At("Field", sheet, Vec2(0.5f, 1), Vec2(0, -280), Vec2(900, 130));
  b.Fill(box, Color(1, 1, 1, 0.1f), 40);
  p.field = b.Label("nameField", box, Vec2(0.5f), Vec2(0), Vec2(860, 120), 64, "_");
  p.message = b.Label("nameMessage", sheet, Vec2(0.5f, 1), Vec2(0, -410), Vec2(940, 100), 38, "",
                      Color(1, 0.75f, 0.45f, 1));
  p.message->wrap = true;

  // Three rows of letters and one of digits, then the wide keys.
  const char* rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
  for (int r = 0; r < 4; ++r) {
    std::string keys = rows[r];
    float left = -(float(keys.size()) - 1) * 50;
    for (size_t k = 0; k < keys.size(); ++k) {
      char ch = keys[k];
      std::string name = "nameKey" + std::string(1, char(ch >= 'a' ? ch - 'a' + 'A' : ch));
      Node* key = b.ButtonNode(name.c_str(), sheet, Vec2(0.5f, 1),
                               Vec2(left + 100 * float(k), -560 - 130 * r), Vec2(90, 116),
                               Color(0.3f, 0.34f, 0.46f, 1), 24);
      b.Label("Label", key, Vec2(0.5f), Vec2(0), Vec2(88, 110), 52,
              std::string(1, char(ch >= 'a' ? ch - 'a' + 'A' : ch)));
      b.ButtonOf(key)->onClick = [screen, ch] { screen->Type(ch); };
    }
  }
  struct Wide {
    const char* name;
    const char* label;
    float x, width;
  } wide[] = {{"nameKeyShift", "SHIFT", -330, 240},
              {"nameKeySpace", "SPACE", 0, 380},
              {"nameKeyDelete", "DEL", 330, 240}};
  for (const Wide& w : wide) {
    Node* key = b.ButtonNode(w.name, sheet, Vec2(0.5f, 1), Vec2(w.x, -1080), Vec2(w.width, 116),
                             Color(0.3f, 0.34f, 0.46f, 1), 24);
    b.Label("Label", key, Vec2(0.5f), Vec2(0), Vec2(w.width - 10, 110), 44, w.label);
  }
  b.ButtonOf(sheet->Find("nameKeyShift"))->onClick = [screen] { screen->Shift(); };
  b.ButtonOf(sheet->Find("nameKeySpace"))->onClick = [screen] { screen->Type(' '); };
  b.ButtonOf(sheet->Find("nameKeyDelete"))->onClick = [screen] { screen->Delete(); };
  Node* save = b.ButtonNode("nameSaveButton", sheet, Vec2(0.5f, 0), Vec2(0, 150), Vec2(520, 150),
                            c.uiAccentColor);
  b.Label("Label", save, Vec2(0.5f), Vec2(0), Vec2(500, 130), 60, "SAVE");
  b.ButtonOf(save)->onClick = [screen] { screen->Save(); };
  screen->Wire(p);
  panel->SetActive(false);
  return screen;
}

}  // namespace hf::app

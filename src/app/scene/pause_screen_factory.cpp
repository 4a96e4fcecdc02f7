// The pause screen: a dimmed canvas in front of the run with "paused" and three wide buttons
// (resume, restart, menu), and the 3-2-1 back into play, big in the middle, on the same canvas.
// Buttons are named after the screen's fields.
#include "app/scene/ui_builder.h"
#include "ui/pause_screen.h"

namespace hf::app {

namespace {
const Color kDim{0.03f, 0.05f, 0.12f, 0.72f};

Node* WideButton(UiBuilder& b, const char* name, Node* parent, float y, uint32_t icon,
                 const char* word, Color color) {
  Node* button = b.ButtonNode(name, parent, Vec2(0.5f), Vec2(0, y), Vec2(620, 190), color, 95);
  b.Glyph("Icon", button, Vec2(-215, 0), 80, icon, kWhite);
  b.Label("Label", button, Vec2(0.5f), Vec2(45, 0), Vec2(420, 150), 84, word);
  return button;
}
}  // namespace

PauseScreen* BuildPauseScreen(UiBuilder& b, Camera* cam, GameController* game) {
  Node* canvas = b.e.scene.CreateNode("PauseCanvas");
  // In front of the balls and the run's texts, behind the info panel.
  Canvas* cv = b.MakeCanvas(canvas, 4.5f, 3, cam);
  auto& pause = canvas->AddComponent<PauseScreen>();
  pause.canvas = cv;
  pause.game = game;
  PauseScreen* p = &pause;
  Node* panel = pause.panel = b.Stretch("PausePanel", canvas);
  b.Fill(panel, kDim, 0, true);  // the run underneath takes no presses
  Node* safe = b.SafePanel("SafeArea", panel);
  Outlined(b.Label("PauseTitle", safe, Vec2(0.5f), Vec2(0, 520), Vec2(1000, 180), 130, "paused"));
  pause.pauseResumeButton =
      WideButton(b, "pauseResumeButton", safe, 160, kPlay, "RESUME", b.c.uiAccentColor);
  pause.pauseRestartButton = WideButton(b, "pauseRestartButton", safe, -100, kRepeat, "RESTART",
                                        Color(0.2f, 0.45f, 0.85f, 1));
  pause.pauseMenuButton =
      WideButton(b, "pauseMenuButton", safe, -360, kBack, "MENU", Color(0.35f, 0.38f, 0.48f, 1));
  b.ButtonOf(pause.pauseResumeButton)->onClick = [p] { p->Resume(); };
  b.ButtonOf(pause.pauseRestartButton)->onClick = [p] { p->Restart(); };
  b.ButtonOf(pause.pauseMenuButton)->onClick = [p] { p->ToMenu(); };
  pause.pauseCounter =
      Outlined(b.Label("pauseCounter", canvas, Vec2(0.5f), Vec2(0, 250), Vec2(500, 400), 300, "3"));
  pause.pauseCounter->node()->SetActive(false);
  canvas->SetActive(false);
  return p;
}

}  // namespace hf::app

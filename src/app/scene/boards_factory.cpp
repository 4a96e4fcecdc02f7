// The boards page over the game-over screen: a dimmed backdrop that takes every press, a sheet
// with the period tabs, the rows with their watch buttons, the status line and the mark. The
// sheet fits the 1920 units a height-matched canvas has, and every button is at least a
// fingertip (kFingerButton) tall, so a 320-pixel phone still presses them.
#include <cstdio>

#include "app/scene/page_sheet.h"
#include "ui/boards_screen.h"

namespace hf::app {

namespace {
constexpr float kRowPitch = 156;  // a row is a fingertip tall, with a thin gap
}

BoardsScreen* BuildBoardsScreen(UiBuilder& b, Node* gameover, RunScreens* run) {
  const SceneConfig& c = b.c;
  Node* panel = b.Stretch("Boards", gameover);
  auto* screen = &panel->AddComponent<BoardsScreen>();
  BoardsScreen::Parts p;
  p.panel = panel;
  Node* sheet = PageSheet(b, panel, Vec2(kPageSheetWidth, kPageSheetHeight), "LEADERBOARDS",
                          "boardsCloseButton", [screen] { screen->Close(); });

  const char* tabNames[] = {"boardsTodayButton", "boardsWeekButton", "boardsAllButton"};
  const char* tabLabels[] = {"TODAY", "WEEK", "ALL TIME"};
  for (int i = 0; i < 3; ++i) {
    Node* tab = p.tabs[size_t(i)] =
        b.ButtonNode(tabNames[i], sheet, Vec2(0.5f, 1), Vec2(-320 + 320 * i, -265),
                     Vec2(300, kFingerButton), c.uiAccentColor, 50);
    b.Label("Label", tab, Vec2(0.5f), Vec2(0), Vec2(290, 140), 46, tabLabels[i]);
    b.ButtonOf(tab)->onClick = [screen, i] { screen->ShowPeriod(i); };
  }
  Node* nameButton = b.ButtonNode("boardsNameButton", sheet, Vec2(0, 1), Vec2(180, -430),
                                  Vec2(300, kFingerButton), c.uiAccentColor, 50);
  b.Label("Label", nameButton, Vec2(0.5f), Vec2(0), Vec2(290, 140), 40, "YOUR NAME");
  b.ButtonOf(nameButton)->onClick = [screen] { screen->OpenNamePage(); };
  // Beside the name button: the period, the progress while loading, a refusal (three lines).
  p.status = b.Label("boardsStatus", sheet, Vec2(0.5f, 1), Vec2(175, -430), Vec2(650, 150), 36, "");
  p.status->wrap = true;

  for (int i = 0; i < BoardsScreen::kRows; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "watch%d", i + 1);
    BoardsScreen::Row& r = p.rows[size_t(i)];
    r.node = b.At("Row", sheet, Vec2(0.5f, 1), Vec2(0, -590 - kRowPitch * float(i)),
                  Vec2(1000, kFingerButton));
    b.Fill(r.node, Color(1, 1, 1, i % 2 ? 0.04f : 0.09f), 30);
    // Columns: the rank, the name, the score (right-aligned), the watch button.
    r.rank = b.Label("Rank", r.node, Vec2(0, 0.5f), Vec2(70, 0), Vec2(120, 140), 42, "");
    r.name = b.Label("Name", r.node, Vec2(0, 0.5f), Vec2(380, 0), Vec2(480, 140), 42, "");
    r.name->align = TextAlign::Left;
    r.score = b.Label("Score", r.node, Vec2(1, 0.5f), Vec2(-285, 0), Vec2(190, 140), 44, "");
    r.score->align = TextAlign::Right;
    r.watch = b.ButtonNode(name, r.node, Vec2(1, 0.5f), Vec2(-95, 0), Vec2(170, kFingerButton),
                           c.uiAccentColor, 36);
    b.Glyph("Icon", r.watch, Vec2(0), 52, kPlay, kWhite);
    b.ButtonOf(r.watch)->onClick = [screen, i] { screen->Watch(i); };
    r.node->SetActive(false);
  }
  const Color green(0.55f, 0.9f, 0.6f, 1);
  p.mark = b.Label("boardsMark", sheet, Vec2(0.5f, 0), Vec2(30, 70), Vec2(860, 80), 38,
                   "Every score here was replayed by the server", green);
  b.Glyph("Icon", p.mark->node(), Vec2(-460, 0), 40, kCheck, green);
  screen->Wire(p);
  screen->runScreens = run;
  screen->names = BuildNameScreen(b, gameover);
  run->boards = screen;
  panel->SetActive(false);
  return screen;
}

}  // namespace hf::app

// The boards page over the game-over screen: a dimmed backdrop that takes every press, a sheet
// with the period tabs, the rows with their watch buttons, the status line and the mark.
#include <cstdio>

#include "app/scene/ui_builder.h"
#include "ui/boards_screen.h"

namespace hf::app {

BoardsScreen* BuildBoardsScreen(UiBuilder& b, Node* gameover, RunScreens* run) {
  const SceneConfig& c = b.c;
  Node* panel = b.Stretch("Boards", gameover);
  b.Fill(panel, Color(0.03f, 0.05f, 0.12f, 0.75f), 0, true);
  auto* screen = &panel->AddComponent<BoardsScreen>();
  BoardsScreen::Parts p;
  p.panel = panel;
  Node* sheet = b.At("Sheet", panel, Vec2(0.5f), Vec2(0, 20), Vec2(1000, 1640));
  b.Fill(sheet, Color(0.13f, 0.15f, 0.22f, 1), 70, true);
  b.Label("Title", sheet, Vec2(0.5f, 1), Vec2(-40, -100), Vec2(760, 110), 64, "LEADERBOARDS");
  Node* close = b.ButtonNode("boardsCloseButton", sheet, Vec2(1, 1), Vec2(-90, -90),
                             Vec2(kFingerButton), kWhite, 75);
  b.Glyph("Icon", close, Vec2(0), 70, kClose, kNavy);
  b.ButtonOf(close)->onClick = [screen] { screen->Close(); };

  Node* nameButton = b.ButtonNode("boardsNameButton", sheet, Vec2(0, 1), Vec2(120, -90),
                                  Vec2(180, 110), c.uiAccentColor, 40);
  b.Label("Label", nameButton, Vec2(0.5f), Vec2(0), Vec2(170, 100), 40, "NAME");
  b.ButtonOf(nameButton)->onClick = [screen] { screen->OpenNamePage(); };

  const char* tabNames[] = {"boardsTodayButton", "boardsWeekButton", "boardsAllButton"};
  const char* tabLabels[] = {"TODAY", "WEEK", "ALL TIME"};
  for (int i = 0; i < 3; ++i) {
    Node* tab = p.tabs[size_t(i)] =
        b.ButtonNode(tabNames[i], sheet, Vec2(0.5f, 1), Vec2(-310 + 310 * i, -250), Vec2(290, 120),
                     c.uiAccentColor, 50);
    b.Label("Label", tab, Vec2(0.5f), Vec2(0), Vec2(280, 110), 46, tabLabels[i]);
    b.ButtonOf(tab)->onClick = [screen, i] { screen->ShowPeriod(i); };
  }
  p.status = b.Label("boardsStatus", sheet, Vec2(0.5f, 1), Vec2(0, -370), Vec2(920, 90), 38, "");
  p.status->wrap = true;
  for (int i = 0; i < BoardsScreen::kRows; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "watch%d", i + 1);
    BoardsScreen::Row& r = p.rows[size_t(i)];
    r.node = b.At("Row", sheet, Vec2(0.5f, 1), Vec2(0, -480 - 102 * i), Vec2(920, 94));
    b.Fill(r.node, Color(1, 1, 1, i % 2 ? 0.04f : 0.09f), 30);
    r.name = b.Label("Name", r.node, Vec2(0, 0.5f), Vec2(300, 0), Vec2(560, 90), 42, "");
    r.name->align = TextAlign::Left;
    r.score = b.Label("Score", r.node, Vec2(1, 0.5f), Vec2(-230, 0), Vec2(200, 90), 44, "");
    r.score->align = TextAlign::Right;
    r.watch =
        b.ButtonNode(name, r.node, Vec2(1, 0.5f), Vec2(-60, 0), Vec2(100, 84), c.uiAccentColor, 30);
    b.Glyph("Icon", r.watch, Vec2(0), 44, kPlay, kWhite);
    b.ButtonOf(r.watch)->onClick = [screen, i] { screen->Watch(i); };
    r.node->SetActive(false);
  }
  const Color green(0.55f, 0.9f, 0.6f, 1);
  p.mark = b.Label("boardsMark", sheet, Vec2(0.5f, 0), Vec2(30, 90), Vec2(860, 80), 38,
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

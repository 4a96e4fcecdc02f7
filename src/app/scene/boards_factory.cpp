// The boards page over the game-over screen: a dimmed backdrop that takes every press, a sheet
// with the period tabs, the rows with their watch buttons, the status line and the mark.
#include <cstdio>

#include "app/scene/page_sheet.h"
#include "ui/boards_screen.h"

namespace hf::app {

BoardsScreen* BuildBoardsScreen(UiBuilder& b, Node* gameover, RunScreens* run) {
  const SceneConfig& c = b.c;
  Node* panel = b.Stretch("Boards", gameover);
  auto* screen = &panel->AddComponent<BoardsScreen>();
  BoardsScreen::Parts p;
  p.panel = panel;
  Node* sheet = PageSheet(b, panel, Vec2(1000, 1640), "LEADERBOARDS", "boardsCloseButton",
                          [screen] { screen->Close(); });

  Node* nameButton = b.ButtonNode("boardsNameButton", sheet, Vec2(0, 1), Vec2(170, -370),
                                  Vec2(260, 96), c.uiAccentColor, 40);
  b.Label("Label", nameButton, Vec2(0.5f), Vec2(0), Vec2(250, 90), 40, "YOUR NAME");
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
  p.status = b.Label("boardsStatus", sheet, Vec2(0.5f, 1), Vec2(140, -370), Vec2(640, 90), 36, "");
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

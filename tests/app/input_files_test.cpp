// Input scripts and recordings: what they accept, and the line number of what they refuse.
#include <gtest/gtest.h>

#include "app/sim/input_script.h"
#include "app/sim/replay_log.h"
#include "platform/core/input.h"

using namespace hf;
using namespace hf::app;

// The text has eight lines but gives six commands, because the comment and the blank line add
// none. This test fixes the parser's two counts: positions in cmds skip such lines, source line
// numbers do not.
TEST(InputScript, ParsesCommandsAndComments) {
  std::vector<ScriptCommand> cmds;
  std::string err;
  ASSERT_TRUE(ParseInputScript("# a miss\nstart\n\ndown 0.5\nmove 0.25\nwait 90\nup\nrestart\n",
                               "s.txt", &cmds, &err))
      << err;
  // An ASSERT, since the lines below index into cmds and a shorter list must stop the test before
  // they read past its end.
  ASSERT_EQ(cmds.size(), 6u);
  EXPECT_EQ(cmds[0].kind, ScriptCommand::Start);
  EXPECT_FLOAT_EQ(cmds[2].x, 0.25f);
  EXPECT_EQ(cmds[3].frames, 90);
  EXPECT_EQ(cmds[3].line, 6);
}

TEST(InputScript, AppLifecycleAndDeviceClockCommands) {
  std::vector<ScriptCommand> cmds;
  std::string err;
  ASSERT_TRUE(ParseInputScript(
      "background\nclock +86400\nclock -1.5\nforeground\nuntil connected 600\nuntil ready\n",
      "s.txt", &cmds, &err))
      << err;
  ASSERT_EQ(cmds.size(), 6u);
  EXPECT_EQ(cmds[0].kind, ScriptCommand::Background);
  EXPECT_EQ(cmds[1].kind, ScriptCommand::Clock);
  EXPECT_EQ(cmds[1].seconds, 86400);
  // Clock steps are signed and may be fractions of a second. Both 86400 and -1.5 have exact binary
  // forms, so plain equality is enough.
  EXPECT_EQ(cmds[2].seconds, -1.5);
  EXPECT_EQ(cmds[3].kind, ScriptCommand::Foreground);
  EXPECT_EQ(cmds[4].kind, ScriptCommand::Until);
  EXPECT_EQ(cmds[4].name, "connected");
  EXPECT_EQ(cmds[4].frames, 600);
  // "until ready" gives no limit and gets the default of 3600 frames, while "until connected 600"
  // keeps its own.
  EXPECT_EQ(cmds[5].frames, 3600);
}

TEST(InputScript, KeyAndPadLines) {
  std::vector<ScriptCommand> cmds;
  std::string err;
  ASSERT_TRUE(ParseInputScript(
      "key Left down\nkey F11 up\npad Start down\npad stick -0.5\npad stick 1 -1\n", "s.txt", &cmds,
      &err))
      << err;
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(cmds[0].kind, ScriptCommand::Key);
  // Keys and pad buttons share the integer field code, so kind must be checked to know which enum
  // the number belongs to.
  EXPECT_EQ(cmds[0].code, int(Key::Left));
  EXPECT_TRUE(cmds[0].down);
  EXPECT_EQ(cmds[1].code, int(Key::F11));
  EXPECT_FALSE(cmds[1].down);
  EXPECT_EQ(cmds[2].kind, ScriptCommand::PadButton);
  EXPECT_EQ(cmds[2].code, int(PadButton::Start));
  EXPECT_EQ(cmds[3].kind, ScriptCommand::PadStick);
  EXPECT_FLOAT_EQ(cmds[3].x, -0.5f);
  // A stick line with one number sets x and leaves y at 0.
  EXPECT_FLOAT_EQ(cmds[3].y, 0);
  EXPECT_FLOAT_EQ(cmds[4].y, -1);
  // Every key of the game by its documented name.
  for (int k = 0; k < int(Key::Count); ++k) {
    // No initial value is needed: the && below compares it only after KeyFromName has reported
    // success.
    Key back;
    EXPECT_TRUE(KeyFromName(KeyName(Key(k)), &back) && back == Key(k)) << KeyName(Key(k));
  }
}

TEST(InputScript, BadLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"start\njump\n", "s.txt:2: unknown command 'jump'"},
      {"down\n", "s.txt:1: 'down' needs X"},
      {"down 1.5\n", "s.txt:1: X must be a number from 0 to 1"},
      {"wait -4\n", "s.txt:1: frames must be"},
      {"wait 3 4\n", "s.txt:1: too many words"},
      {"\n\nup now\n", "s.txt:3: 'up' takes no argument"},
      {"background now\n", "s.txt:1: 'background' takes no argument"},
      {"clock 60\n", "s.txt:1: 'clock' needs +SECONDS or -SECONDS"},
      {"clock +1h\n", "s.txt:1: 'clock' needs +SECONDS"},
      {"clock\n", "s.txt:1: 'clock' needs +SECONDS"},
      {"wait 5184001\n", "s.txt:1: frames must be a whole number from 0 to 5184000"},
      {"until menu 99999999999\n", "s.txt:1: frames must be a whole number from 1 to 5184000"},
      {"key Home down\n", "s.txt:1: 'key' needs a key"},
      {"key left down\n", "s.txt:1: 'key' needs a key"},  // names are spelt as documented
      {"key Space\n", "s.txt:1: 'key' needs a key"},
      {"key Space pressed\n", "s.txt:1: 'key' needs a key"},
      {"pad Z down\n", "s.txt:1: 'pad' needs a button"},
      {"pad stick 1.5\n", "s.txt:1: 'pad stick' needs X"},
      {"pad stick 0 0 0\n", "s.txt:1: 'pad stick' needs X"},
      {"pad stick nan\n", "s.txt:1: 'pad stick' needs X"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> cmds;
    std::string err;
    EXPECT_FALSE(ParseInputScript(c.text, "s.txt", &cmds, &err)) << c.text;
    // rfind with position 0 can match only at the start, so this asks that err begin with c.want.
    // An entry may therefore stop early, as "frames must be" does, and leave the rest of the
    // wording free.
    EXPECT_EQ(err.rfind(c.want, 0), 0u) << err;
  }
}

TEST(ReplayLog, RoundTripsExactly) {
  ReplayLog log;
  log.seed = 99;
  log.bestScore = 42;
  // Frames rise from 120 to 900 and stay below endFrame; events without a position carry x as 0.
  log.events = {{InputEvent::Start, 120, 0},
                {InputEvent::Down, 130, 540.123456f},
                {InputEvent::Move, 131, 12.5f},
                {InputEvent::Up, 500, 0},
                {InputEvent::Restart, 900, 0}};
  log.endFrame = 1000;
  ReplayLog back;
  std::string err;
  ASSERT_TRUE(ReplayLog::Parse(log.Serialize(), "r", &back, &err)) << err;
  EXPECT_EQ(back.seed, 99u);
  EXPECT_EQ(back.bestScore, 42);
  ASSERT_EQ(back.events.size(), 5u);
  // Rounding to 540.12 in the saved text would fail here.
  EXPECT_EQ(back.events[1].x, 540.123456f);  // bit for bit
  EXPECT_EQ(back.endFrame, 1000);
  // Comparing the whole text also covers what is not checked one by one above, such as the kinds
  // and frames of the events.
  EXPECT_EQ(back.Serialize(), log.Serialize());
}

// Among the texts are one with no end line, one whose frames go back from 9 to 3, one with the
// unknown event "fly", and two with frame numbers beyond 32 bits.
TEST(ReplayLog, RefusesDamagedRecordings) {
  for (const char* text :
       {"", "hello\n", "hoopfall-replay 1\nseed 1\n5 start\n",
        "hoopfall-replay 1\n9 start\n3 up\nend 10\n", "hoopfall-replay 1\n4 fly\nend 9\n",
        "hoopfall-replay 1\nend 99999999999\n",
        "hoopfall-replay 1\n99999999999 up\nend 99999999999\n"}) {
    ReplayLog log;
    std::string err;
    EXPECT_FALSE(ReplayLog::Parse(text, "r", &log, &err)) << text;
    // Any message will do here, unlike the script errors, whose opening words are fixed.
    EXPECT_FALSE(err.empty());
  }
}

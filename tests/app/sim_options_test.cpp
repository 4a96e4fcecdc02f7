// hoopfall-sim's command line: good forms and the one-line errors of bad ones.
#include "app/sim/sim_options.h"

#include <gtest/gtest.h>

using namespace hf::app;

// Values are given both ways, after a space and after an equals sign, so that each spelling is
// read and a space-separated value is not taken for an argument of its own.
TEST(SimOptions, ParsesEveryForm) {
  SimOptions o;
  std::string err;
  ASSERT_TRUE(ParseSimOptions(
      {"--frames", "600", "--seed=7", "--settings", "/tmp/x", "--json", "--trace", "--autoplay=0.5",
       "--runs", "3", "--max-frames=900", "--ads=after:12", "--consent=yes", "--video", "2.5",
       "--time=ahead:-90", "--time-server", "https://127.0.0.1:8443/", "--time-ca=/tmp/ca.pem"},
      &o, &err))
      << err;
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.settingsDir, "/tmp/x");
  EXPECT_TRUE(o.json && o.trace);
  EXPECT_FLOAT_EQ(*o.autoplaySkill, 0.5f);
  EXPECT_EQ(o.runs, 3);
  EXPECT_EQ(o.maxFrames, 900);
  EXPECT_EQ(o.ads, "after:12");
  EXPECT_EQ(o.consent, "yes");
  EXPECT_FLOAT_EQ(o.video, 2.5f);
  EXPECT_EQ(o.time, "ahead:-90");
  EXPECT_EQ(o.timeServer, "https://127.0.0.1:8443/");
  EXPECT_EQ(o.timeCa, "/tmp/ca.pem");
  // A fresh set of options, so the 0.8 must come from the bare flag and cannot be confused with
  // the 0.5 parsed above.
  SimOptions d;
  ASSERT_TRUE(ParseSimOptions({"--autoplay"}, &d, &err));
  EXPECT_FLOAT_EQ(*d.autoplaySkill, 0.8f);
}

// Each row pairs a command line with a piece of text its error must contain. The numeric rows sit
// just outside a limit, such as 5184001 against a largest frame count of 5184000, and "--settings
// --json" shows that a flag is not swallowed as the missing folder name.
TEST(SimOptions, BadArgumentsGiveOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"--frames"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--seed", "1x"}, "--seed"},
      {{"--autoplay=0"}, "(0, 1]"},
      {{"--autoplay=1.5"}, "(0, 1]"},
      {{"--autoplay=fast"}, "(0, 1]"},
      {{"--runs", "0"}, "--runs"},
      {{"--challenge", "0"}, "--challenge"},
      {{"--challenge=43"}, "--challenge"},
      {{"--challenge", "seven"}, "--challenge"},
      {{"--ads=sometimes"}, "--ads"},
      {{"--consent=maybe"}, "--consent"},
      {{"--time=later"}, "--time takes server, device, offline or ahead:SECONDS"},
      {{"--time=ahead:"}, "--time takes"},
      {{"--time-server="}, "--time-server"},
      {{"--replay", "a.rec", "--autoplay"}, "cannot be combined"},
      {{"--replay", "a.rec", "--script", "b.txt"}, "cannot be combined"},
      {{"positional"}, "unknown argument"},
      {{"--trace=no"}, "--trace takes no value"},
      {{"--json=1"}, "--json takes no value"},
      {{"--settings", "--json"}, "--settings needs a folder"},
      {{"--script", "--autoplay"}, "--script needs a file"},
      {{"--frames", "5184001"}, "from 0 to 5184000"},
      {{"--max-frames", "99999999999"}, "from 1 to 5184000"},
  };
  for (const Case& c : cases) {
    SimOptions o;
    std::string err;
    EXPECT_FALSE(ParseSimOptions(c.args, &o, &err)) << c.args[0];
    EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    // The message itself carries no line break; the program tests count exactly one in the whole
    // output for a bad argument.
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
}

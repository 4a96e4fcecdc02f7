#include <gtest/gtest.h>

#include "app/game_app.h"
#include "app/scene/scene_assembler.h"
#include "platform/audio/audio_clip.h"
#include "platform/graphics/text_mesh.h"
#include "platform/graphics/texture.h"
#include "platform/text/font.h"
#include "platform/text/utf8.h"
#include "platform/ui/widgets.h"

namespace hf::app {
namespace {

bool Painted(const Texture& t) {
  return t.width > 0 && t.pixels.size() == size_t(t.width) * size_t(t.height) * 4;
}

TEST(SceneTextures, ADeferredSkinIsPaintedOnceWhenSpareWorkReachesIt) {
  while (PaintDeferredTexture()) {
  }
  auto stripes = DeferredSceneTexture("stripes");
  ASSERT_TRUE(stripes);
  EXPECT_FALSE(Painted(*stripes)) << "nothing is painted before it is needed";
  EXPECT_EQ(SceneTexture("stripes"), stripes) << "one texture per name, deferred or not";
  uint64_t version = stripes->version;

  EXPECT_TRUE(PaintDeferredTexture());
  EXPECT_TRUE(Painted(*stripes));
  EXPECT_TRUE(stripes->repeat) << "the painter's settings come along";
  EXPECT_GT(stripes->version, version) << "the renderer must upload the new pixels";
  EXPECT_FALSE(PaintDeferredTexture()) << "painted once";
  stripes->Realise();  // a second call (the renderer's) changes nothing
  EXPECT_TRUE(Painted(*stripes));
}

TEST(SceneTextures, NamesWithoutAPainterAreMadeAtOnceOrNotAtAll) {
  auto stands = DeferredSceneTexture("stands");  // a scenery recipe, not a skin painter
  ASSERT_TRUE(stands);
  EXPECT_TRUE(Painted(*stands));
  EXPECT_EQ(DeferredSceneTexture("no-such-texture"), nullptr);
}

}  // namespace
}  // namespace hf::app

namespace hf::app {
namespace {

// A drawing host puts off what the first screen does not show (sounds, skins, the prize
// machine's art, characters) and catches up in the frames after it, a little each frame.
TEST(SpareWork, SkinsAndCommonCharactersFollowInTheFirstFrames) {
  GameAppOptions o;
  o.host = HostKind::Web;  // in-memory settings, no files
  o.ads = "never";
  GameApp app(o);
  std::string err;
  ASSERT_TRUE(app.Start(&err)) << err;
  Font& font = *app.scene().font;
  const Texture& gold = *DeferredSceneTexture("gold");
  size_t atStart = font.glyphCount();
  EXPECT_LT(atStart, 40u) << "only what the first screen shows";
  EXPECT_FALSE(Painted(gold));
  auto decoded = [&] {
    size_t n = 0;
    for (const auto& clip : app.scene().clips) n += clip->decoded();
    return n;
  };
  EXPECT_EQ(decoded(), 0u) << "no sound decoded before the first screen";
  // A finger on the screen (far from any button) holds the spare work back.
  app.engine().input.PushDown(Vec2(5, 5));
  for (int i = 0; i < 30; ++i) app.RunFrame();
  EXPECT_FALSE(Painted(gold));
  EXPECT_EQ(font.glyphCount(), atStart);
  app.engine().input.PushUp(Vec2(5, 5));
  for (int i = 0; i < 120; ++i) app.RunFrame();
  EXPECT_TRUE(Painted(gold));
  EXPECT_EQ(decoded(), app.scene().clips.size());
  EXPECT_GE(font.glyphCount(), 95u) << "printable ASCII and what the screens showed";
}

}  // namespace
}  // namespace hf::app

namespace hf::app {
namespace {

// The fonts ship cut down to the characters the game uses: every text the scene builds,
// hidden screens included, must find its glyphs (an icon added to a screen must be added to
// scripts/subset-fonts too).
TEST(Fonts, EveryTextOfTheSceneHasItsGlyphs) {
  GameAppOptions o;
  o.host = HostKind::Web;
  GameApp app(o);
  std::string err;
  ASSERT_TRUE(app.Start(&err)) << err;
  Engine& e = app.engine();
  std::vector<std::pair<const std::string*, Font*>> texts;
  std::vector<Text*> widgets;
  for (size_t i = 0; i < e.scene.rootCount(); ++i)
    e.scene.root(i)->GetComponentsInChildren<Text>(widgets, true);
  for (Text* t : widgets) texts.push_back({&t->text, t->font.get()});
  for (TextMesh* t : e.scene.Registry<TextMesh>()) texts.push_back({&t->text, t->font.get()});
  ASSERT_GT(texts.size(), 10u);
  for (auto [text, font] : texts) {
    ASSERT_TRUE(font) << *text;
    for (size_t i = 0; i < text->size();) {
      uint32_t cp = DecodeUtf8(*text, i);
      if (cp != '\n') {
        EXPECT_TRUE(font->HasGlyph(cp)) << "U+" << std::hex << cp << " in \"" << *text << '"';
      }
    }
  }
}

}  // namespace
}  // namespace hf::app

/*
 * Checks that a texture asked for through DeferredSceneTexture has no pixels until
 * PaintDeferredTexture reaches it, and that a name with no skin painter is either finished at once
 * or gives null.
 */
#include <gtest/gtest.h>

#include "app/scene/scene_assembler.h"
#include "platform/graphics/texture.h"

namespace hf::app {
namespace {

// An empty texture would pass the size test alone, since 0 equals 0, so the width is tested too.
bool Painted(const Texture& t) {
  return t.width > 0 && t.pixels.size() == size_t(t.width) * size_t(t.height) * 4;
}

TEST(SceneTextures, ADeferredSkinIsPaintedOnceWhenSpareWorkReachesIt) {
  // Drains whatever is already waiting, so the one true and the false after it can only concern
  // "stripes".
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

/*
 * Turns the text of the scene's JSON wiring into a SceneConfig, or into one error message. Each
 * section is read through a JsonReader taken from its parent, with a range for most numbers, and
 * rules that span several fields are checked as soon as those fields are in. There is no early
 * return: checks and loops look at ok() first, so they don't judge values read after a failure,
 * and the root reader is asked once at the end whether anything went wrong. This relies on a
 * failure noted through a child reader showing in the root. The order of sections matters where a
 * later one compares itself with an earlier one.
 */
#include "app/scene/scene_config.h"

#include <set>

#include "app/scene/json_reader.h"
#include "app/scene/scene_assembler.h"
#include "customization/skin_looks.h"
#include "platform/core/file_read.h"
#include "platform/services/http.h"

namespace hf::app {

namespace {

// Ranges that keep the game playable; the shipped wiring sits well inside each.
constexpr Range kPlace{-1000, 1000};       // positions of the court, camera and volumes
constexpr Range kVolumeSize{0.01, 10000};  // a volume of no size can never be entered
constexpr Range kAngle{-360, 360};
constexpr Range kUnit{0, 1};

// Takes the reader by value because callers pass the temporary that Object() returns. The braces
// also fix the order: center is read before size, which ordinary function arguments would not
// guarantee.
VolumeConfig ReadVolume(JsonReader r) {
  return {r.Vector3("center", kPlace), r.Vector3("size", kVolumeSize)};
}

EffectConfig ReadEffect(JsonReader r) {
  EffectConfig e;
  e.look = r.String("look");
  e.color = r.ColorValue("color", Color::White());
  // Judged only while reading has gone well; otherwise a look that could not be read would be
  // reported as an unknown one too.
  if (r.ok() && !IsEffectLook(e.look))
    r.Fail(r.path() + ".look", "unknown effect look '" + e.look + "'");
  return e;
}

// A painted texture a skin names must exist: a misspelt one would draw the skin plain.
void CheckPainted(JsonReader& r, const char* field, const std::string& name, bool optional) {
  // With optional set, an empty name passes without a lookup and means no texture. Without it, an
  // empty name is looked up like any other.
  if (!r.ok() || (optional && name.empty()) || looks::MakerOf(name)) return;
  r.Fail(r.path() + "." + field, "no painted texture is called '" + name + "'");
}

// Exact, case-sensitive match: "Ring" is not "ring". A new rim shape has to be listed here before
// a config can name it.
bool HoopShapeKnown(const std::string& shape) {
  static const std::set<std::string> kShapes = {"ring", "beads", "rope", "ridged"};
  return kShapes.count(shape) > 0;
}

// A skin that gives no unlockType is REGULAR. The REGULAR returned after Fail only satisfies the
// return type, since the failure makes the whole parse return false.
SkinUnlockType ReadUnlock(JsonReader& r) {
  std::string t = r.String("unlockType", "REGULAR");
  if (t == "REGULAR") return SkinUnlockType::REGULAR;
  if (t == "CHALLENGE") return SkinUnlockType::CHALLENGE;
  r.Fail(r.path() + ".unlockType", "expected REGULAR or CHALLENGE");
  return SkinUnlockType::REGULAR;
}

}  // namespace

// Expects a fresh SceneConfig: comboEffects, balls, hoops and nets are appended to what is already
// there. When it returns false, the config may be partly filled and should not be used.
bool ParseSceneConfig(const std::string& text, const std::string& file, SceneConfig* c,
                      std::string* error) {
  JsonReader root = JsonReader::Parse(text, file);
  // Kept for later messages too: BuildSounds puts it in front of its error when a clip cannot be
  // loaded.
  c->file = file;

  JsonReader court = root.Object("court");
  // Down, and not crushing.
  c->gravity = court.Vector3("gravity", {-50, 50}, {-100, -2}, {-50, 50});
  c->missVolume = ReadVolume(court.Object("missVolume"));
  c->dieVolume = ReadVolume(court.Object("dieVolume"));
  c->floorColor = court.ColorValue("floorColor");
  c->lineColor = court.ColorValue("lineColor");
  c->wallColor = court.ColorValue("wallColor");

  JsonReader cam = root.Object("camera");
  c->cameraPosition = cam.Vector3("position", kPlace);
  c->cameraRotation = cam.Vector3("rotation", kAngle);
  c->designFOV = cam.Float("designFOV", {10, 150});
  c->backgroundColor = cam.ColorValue("background");
  c->fog = cam.Bool("fog", true);
  c->fogStart = cam.Float("fogStart", {0, 10000});
  c->fogEnd = cam.Float("fogEnd", {0, 10000});
  // Equal distances pass: start 40 with end 40 is accepted, end 39 is not.
  if (root.ok() && c->fogEnd < c->fogStart)
    cam.Fail(cam.path() + ".fogEnd", "must not be below fogStart");
  c->ambientLight = cam.ColorValue("ambient");
  c->lightColor = cam.ColorValue("lightColor");
  c->lightDirection = cam.Vector3("lightDirection", {-1000, 1000});
  // Each component may be 0 on its own, so the range cannot catch a vector with no direction. The
  // length does: (0, 0.0005, 0) is refused. The vector is stored as read, not normalised.
  if (root.ok() && glm::length(c->lightDirection) < 1e-3f)
    cam.Fail(cam.path() + ".lightDirection", "must not be zero");
  c->lightIntensity = cam.Float("lightIntensity", {0, 10});

  JsonReader rig = root.Object("rig");
  c->rigPosition = rig.Vector3("position", {-100, 100});
  // Has to be read before the skins, whose ball radii are compared with it.
  c->rimRadius = rig.Float("rimRadius", {0.3, 5});
  c->rimThickness = rig.Float("rimThickness", {0.005, 0.5});
  c->damping = rig.Float("damping", {0, 100});
  c->scoreVolume = ReadVolume(rig.Object("scoreVolume"));
  JsonReader net = rig.Object("net");
  c->netSegments = net.Int("segments", {3, 64});
  c->netRings = net.Int("rings", {1, 32});
  c->netBottomRadius = net.Float("bottomRadius", {0.01, 5});
  c->netDepth = net.Float("depth", {0.01, 10});
  c->defaultScoreTextColor = rig.ColorValue("scoreTextColor");
  JsonReader combo = rig.Array("comboEffects");
  // BuildRig names the effects by index from an array of three names, so a fourth entry would read
  // past its end.
  if (root.ok() && combo.size() != 3)
    combo.Fail(combo.path(), "expected 3 effects: smoke, hard smoke, fire");
  for (size_t i = 0; root.ok() && i < combo.size(); ++i)
    c->comboEffects.push_back(ReadEffect(combo.At(i)));
  c->perfectRing = ReadEffect(rig.Object("perfectRing"));
  c->confetti = ReadEffect(rig.Object("confetti"));
  c->failMarkerColor = rig.ColorValue("failMarkerColor");

  c->difficulty = root.Object("run").Curve("difficulty", {0, 1000}, kUnit, {-1000, 1000});

  JsonReader sounds = root.Object("sounds");
  JsonReader clips = sounds.Object("clips");
  // Follows the order of kSoundNames. BuildSounds loads the clips in this same order, so a sound's
  // index in the controller is its index in that list.
  c->sounds.clear();
  for (const char* name : kSoundNames) c->sounds.push_back(clips.String(name));
  c->playerSources = sounds.Int("players", {1, 64});
  c->pitchPlayerSources = sounds.Int("pitchPlayers", {1, 64});

  JsonReader skins = root.Object("skins");
  // One set for balls, hoops and nets together, so a net cannot reuse a ball's id. The check for
  // the default skins below reads it as well.
  std::set<std::string> ids;
  auto noteId = [&](JsonReader& r, const std::string& id) {
    if (!r.ok()) return;
    if (id.empty())
      r.Fail(r.path() + ".id", "a skin needs an id");
    else if (!ids.insert(id).second)
      r.Fail(r.path() + ".id", "skin id '" + id + "' is used twice");
  };
  JsonReader balls = skins.Array("balls");
  for (size_t i = 0; root.ok() && i < balls.size(); ++i) {
    JsonReader b = balls.At(i);
    BallSkinConfig s;
    s.id = b.String("id");
    noteId(b, s.id);
    s.unlockType = ReadUnlock(b);
    // Up, over the rim.
    s.throwForce = b.Vector3("throwForce", {-10000, 10000}, {500, 10000}, {-10000, 10000});
    s.mass = b.Float("mass", 1, {0.05, 20});
    s.radius = b.Float("radius", 0.25f, {0.05, 1});
    s.texture = b.String("texture");
    s.fireTexture = b.String("fireTexture");
    s.color = b.ColorValue("color", Color::White());
    s.defaultFlashColor = b.ColorValue("flashColor");
    s.fireFlashColor = b.ColorValue("fireFlashColor");
    s.useGradientFlashColor = b.Bool("useGradientFlashColor", false);
    // Without the key, the gradient keeps the value BallSkinConfig gives it.
    if (b.Has("gradientFlashColor")) s.gradientFlashColor = b.GradientValue("gradientFlashColor");
    s.idleRotation = b.Vector3("idleRotation", Vec3(0), {-3600, 3600});
    s.bounciness = b.Float("bounciness", 0.55f, kUnit);
    // Strictly below: with a rim of 0.3, the default ball of 0.25 passes and one of 0.3 fails. The
    // range alone would let a ball of radius 1 meet that rim.
    if (root.ok() && s.radius >= c->rimRadius)
      b.Fail(b.path() + ".radius", "must be below the rim's radius");
    // The struct's own initial value serves as the fallback, so the default stays defined in one
    // place.
    s.emission = b.ColorValue("emission", s.emission);
    s.specular = b.ColorValue("specular", s.specular);
    CheckPainted(b, "texture", s.texture, false);
    CheckPainted(b, "fireTexture", s.fireTexture, false);
    // A skin that failed a check is still appended; the loop then stops and the parse returns
    // false.
    c->balls.push_back(s);
  }
  JsonReader hoops = skins.Array("hoops");
  for (size_t i = 0; root.ok() && i < hoops.size(); ++i) {
    JsonReader h = hoops.At(i);
    HoopSkinConfig s;
    s.id = h.String("id");
    noteId(h, s.id);
    s.unlockType = ReadUnlock(h);
    s.shape = h.String("shape", "ring");
    s.color = h.ColorValue("color");
    s.thickness = h.Float("thickness", 0.08f, {0.005, 0.5});
    s.texture = h.String("texture", "");
    CheckPainted(h, "texture", s.texture, true);
    s.emission = h.ColorValue("emission", s.emission);
    s.specular = h.ColorValue("specular", s.specular);
    if (root.ok() && !HoopShapeKnown(s.shape))
      h.Fail(h.path() + ".shape", "'" + s.shape + "' is no rim shape");
    c->hoops.push_back(s);
  }
  JsonReader nets = skins.Array("nets");
  for (size_t i = 0; root.ok() && i < nets.size(); ++i) {
    JsonReader n = nets.At(i);
    NetSkinConfig s;
    s.id = n.String("id");
    noteId(n, s.id);
    s.unlockType = ReadUnlock(n);
    s.color = n.ColorValue("color");
    s.pattern = n.String("pattern", "mesh");
    // The default "mesh" goes through this check too, so a painted texture of that name must
    // exist.
    CheckPainted(n, "pattern", s.pattern, false);
    s.emission = n.ColorValue("emission", s.emission);
    c->nets.push_back(s);
  }
  // Must come after all three loops, because ids is complete only then.
  for (const char* required : {"Ball", "Hoop", "Net", "NoNet"})
    if (root.ok() && !ids.count(required))
      skins.Fail(skins.path(), std::string("the default skin '") + required + "' is missing");
  c->shopSelectedColor = skins.ColorValue("selectedColor");
  c->shopDefaultColor = skins.ColorValue("defaultColor");
  c->shopLockedColor = skins.ColorValue("lockedColor");

  JsonReader links = root.Object("links");
  c->facebookApp = links.String("facebookApp");
  c->facebookWeb = links.String("facebookWeb");
  c->instagramApp = links.String("instagramApp");
  c->instagramWeb = links.String("instagramWeb");
  c->timeServer = links.String("timeServer", "");
  c->server = links.String("server", "");
  // An empty server is allowed and skips the address check.
  if (root.ok() && !c->server.empty() && !HttpUrlAllowed(c->server))
    links.Fail(
        links.path(),
        "the game server's address must be https (or http on this machine): '" + c->server + "'");
  // Comparing pointers tells which field is in hand: the two web links must carry the prefix even
  // when empty, while timeServer may be left empty. rfind with position 0 tests only the start of
  // the string, and case counts.
  for (const std::string* web : {&c->facebookWeb, &c->instagramWeb, &c->timeServer})
    if (root.ok() && web->rfind("https://", 0) != 0 &&
        (web == &c->facebookWeb || web == &c->instagramWeb || !web->empty()))
      links.Fail(links.path(), "web addresses must start with https://: '" + *web + "'");
  c->useTestConfig = root.Bool("useTestConfig", false);

  JsonReader ui = root.Object("ui");
  c->uiTextColor = ui.ColorValue("textColor");
  c->uiAccentColor = ui.ColorValue("accentColor");
  c->uiPanelColor = ui.ColorValue("panelColor");
  c->defaultShadowColor = ui.ColorValue("defaultShadowColor");
  c->completedShadowColor = ui.ColorValue("completedShadowColor");
  ReadChallengesScreenConfig(root, &c->challenges);

  // Like the challenges above, this has to run before the final check, or its failures would go
  // unreported.
  ReadPrizeConfig(root, &c->prize);

  if (!root.ok()) {
    *error = root.error();
    return false;
  }
  return true;
}

// If the file cannot be read or exceeds the cap, out is left untouched. The path doubles as the
// file name in parse errors.
bool LoadSceneConfig(const std::string& path, SceneConfig* out, std::string* error) {
  std::string text;
  if (!ReadRegularFile(path, kSceneFileCap, &text, error)) return false;
  return ParseSceneConfig(text, path, out, error);
}

}  // namespace hf::app

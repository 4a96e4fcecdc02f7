#include "app/scene/scene_config.h"

#include <fstream>
#include <set>
#include <sstream>

#include "app/scene/json_reader.h"

namespace hf::app {

namespace {

const char* const kSoundNames[kSoundsCount] = {
    "BUTTON", "BALL_HIT", "FIRE_THROW", "THROW", "SWISH", "NET", "SCORE", "FAIL",
    "FAIL_GAMEOVER", "STARTUP", "PERFECT", "CLOCK", "FIRE2", "COMPLETE", "FIREWORK", "BUTTON_FEATURE"};

VolumeConfig ReadVolume(JsonReader r) { return {r.Vector3("center"), r.Vector3("size")}; }

EffectConfig ReadEffect(JsonReader r) {
  EffectConfig e;
  e.look = r.String("look");
  e.color = r.ColorValue("color", Color::White());
  static const std::set<std::string> kLooks = {"smoke", "hardSmoke", "fire", "ring", "confetti", "sparkle"};
  if (r.ok() && !kLooks.count(e.look)) r.Fail(r.path() + ".look", "unknown effect look '" + e.look + "'");
  return e;
}

SkinUnlockType ReadUnlock(JsonReader& r) {
  std::string t = r.String("unlockType", "REGULAR");
  if (t == "REGULAR") return SkinUnlockType::REGULAR;
  if (t == "CHALLENGE") return SkinUnlockType::CHALLENGE;
  r.Fail(r.path() + ".unlockType", "expected REGULAR or CHALLENGE");
  return SkinUnlockType::REGULAR;
}

}  // namespace

bool ParseSceneConfig(const std::string& text, const std::string& file, SceneConfig* c, std::string* error) {
  JsonReader root = JsonReader::Parse(text, file);
  c->file = file;

  JsonReader court = root.Object("court");
  c->gravity = court.Vector3("gravity");
  c->floorY = court.Float("floorY");
  c->throwPoint = court.Vector3("throwPoint");
  c->missVolume = ReadVolume(court.Object("missVolume"));
  c->dieVolume = ReadVolume(court.Object("dieVolume"));
  c->floorColor = court.ColorValue("floorColor");
  c->lineColor = court.ColorValue("lineColor");
  c->wallColor = court.ColorValue("wallColor");

  JsonReader cam = root.Object("camera");
  c->cameraPosition = cam.Vector3("position");
  c->cameraRotation = cam.Vector3("rotation");
  c->designFOV = cam.Float("designFOV");
  c->backgroundColor = cam.ColorValue("background");
  c->fog = cam.Bool("fog", true);
  c->fogStart = cam.Float("fogStart");
  c->fogEnd = cam.Float("fogEnd");
  c->ambientLight = cam.ColorValue("ambient");
  c->lightColor = cam.ColorValue("lightColor");
  c->lightDirection = cam.Vector3("lightDirection");
  c->lightIntensity = cam.Float("lightIntensity");

  JsonReader rig = root.Object("rig");
  c->rigPosition = rig.Vector3("position");
  c->rimRadius = rig.Float("rimRadius");
  c->rimThickness = rig.Float("rimThickness");
  c->damping = rig.Float("damping");
  c->scoreVolume = ReadVolume(rig.Object("scoreVolume"));
  JsonReader net = rig.Object("net");
  c->netSegments = net.Int("segments");
  c->netRings = net.Int("rings");
  c->netBottomRadius = net.Float("bottomRadius");
  c->netDepth = net.Float("depth");
  c->defaultScoreTextColor = rig.ColorValue("scoreTextColor");
  JsonReader combo = rig.Array("comboEffects");
  if (root.ok() && combo.size() != 3) combo.Fail(combo.path(), "expected 3 effects: smoke, hard smoke, fire");
  for (size_t i = 0; root.ok() && i < combo.size(); ++i) c->comboEffects.push_back(ReadEffect(combo.At(i)));
  c->perfectRing = ReadEffect(rig.Object("perfectRing"));
  c->confetti = ReadEffect(rig.Object("confetti"));
  c->failMarkerColor = rig.ColorValue("failMarkerColor");

  c->difficulty = root.Object("run").Curve("difficulty");

  JsonReader sounds = root.Object("sounds");
  JsonReader clips = sounds.Object("clips");
  c->sounds.clear();
  for (const char* name : kSoundNames) c->sounds.push_back(clips.String(name));
  c->playerSources = sounds.Int("players");
  c->pitchPlayerSources = sounds.Int("pitchPlayers");
  if (root.ok() && (c->playerSources < 1 || c->pitchPlayerSources < 1))
    sounds.Fail(sounds.path(), "each bank needs at least one source");

  JsonReader skins = root.Object("skins");
  std::set<std::string> ids;
  auto noteId = [&](JsonReader& r, const std::string& id) {
    if (!r.ok()) return;
    if (id.empty()) r.Fail(r.path() + ".id", "a skin needs an id");
    else if (!ids.insert(id).second) r.Fail(r.path() + ".id", "skin id '" + id + "' is used twice");
  };
  JsonReader balls = skins.Array("balls");
  for (size_t i = 0; root.ok() && i < balls.size(); ++i) {
    JsonReader b = balls.At(i);
    BallSkinConfig s;
    s.id = b.String("id");
    noteId(b, s.id);
    s.unlockType = ReadUnlock(b);
    s.throwForce = b.Vector3("throwForce");
    s.mass = b.Float("mass", 1);
    s.radius = b.Float("radius", 0.25f);
    s.texture = b.String("texture");
    s.fireTexture = b.String("fireTexture");
    s.color = b.ColorValue("color", Color::White());
    s.defaultFlashColor = b.ColorValue("flashColor");
    s.fireFlashColor = b.ColorValue("fireFlashColor");
    s.useGradientFlashColor = b.Bool("useGradientFlashColor", false);
    if (b.Has("gradientFlashColor")) s.gradientFlashColor = b.GradientValue("gradientFlashColor");
    s.idleRotation = b.Vector3("idleRotation", Vec3(0));
    s.bounciness = b.Float("bounciness", 0.55f);
    if (root.ok() && !(s.mass > 0)) b.Fail(b.path() + ".mass", "must be above 0");
    if (root.ok() && !(s.radius > 0)) b.Fail(b.path() + ".radius", "must be above 0");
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
    s.thickness = h.Float("thickness", 0.08f);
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
    c->nets.push_back(s);
  }
  for (const char* required : {"Ball", "Hoop", "Net", "NoNet"})
    if (root.ok() && !ids.count(required)) skins.Fail(skins.path(), std::string("the default skin '") + required + "' is missing");
  c->shopSelectedColor = skins.ColorValue("selectedColor");
  c->shopDefaultColor = skins.ColorValue("defaultColor");
  c->shopLockedColor = skins.ColorValue("lockedColor");

  JsonReader links = root.Object("links");
  c->facebookApp = links.String("facebookApp");
  c->facebookWeb = links.String("facebookWeb");
  c->instagramApp = links.String("instagramApp");
  c->instagramWeb = links.String("instagramWeb");
  c->timeServer = links.String("timeServer");
  for (const std::string* web : {&c->facebookWeb, &c->instagramWeb, &c->timeServer})
    if (root.ok() && web->rfind("https://", 0) != 0) links.Fail(links.path(), "web addresses must start with https://: '" + *web + "'");
  c->useTestConfig = root.Bool("useTestConfig", false);

  JsonReader ui = root.Object("ui");
  c->uiTextColor = ui.ColorValue("textColor");
  c->uiAccentColor = ui.ColorValue("accentColor");
  c->uiPanelColor = ui.ColorValue("panelColor");
  c->defaultShadowColor = ui.ColorValue("defaultShadowColor");
  c->completedShadowColor = ui.ColorValue("completedShadowColor");

  ReadPrizeConfig(root, &c->prize);

  if (!root.ok()) {
    *error = root.error();
    return false;
  }
  return true;
}

bool LoadSceneConfig(const std::string& path, SceneConfig* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseSceneConfig(ss.str(), path, out, error);
}

}  // namespace hf::app

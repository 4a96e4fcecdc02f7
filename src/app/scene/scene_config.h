#pragma once
// The scene wiring read from assets/scene.json: the court, the camera, the hoop rig, the
// trigger volumes, the difficulty curve, the sounds, the skins and the links. Every value is
// validated when it is read; a bad file gives one error naming the file and the field.
#include <string>
#include <vector>

#include "app/scene/prize_config.h"
#include "gameplay/game_types.h"
#include "platform/core/curve.h"
#include "platform/core/gradient.h"
#include "platform/core/math.h"

namespace hf::app {

struct VolumeConfig {
  Vec3 center{0};
  Vec3 size{1};
};

struct EffectConfig {  // a particle effect, by look
  std::string look;    // "smoke", "hardSmoke", "fire", "ring", "confetti", "sparkle"
  Color color;
};

struct BallSkinConfig {
  std::string id;
  SkinUnlockType unlockType = SkinUnlockType::REGULAR;
  Vec3 throwForce{0};
  float mass = 1;
  float radius = 0.25f;  // mesh and collider radius; the node is scaled to 2 at the throw
  std::string texture;   // procedural texture name of the ball
  std::string fireTexture;
  Color color;  // tint of the ball's material
  Color defaultFlashColor;
  Color fireFlashColor;
  bool useGradientFlashColor = false;
  Gradient gradientFlashColor;
  Vec3 idleRotation{0};
  float bounciness = 0.55f;
  Color emission{0, 0, 0, 1};  // the material's own light, times its texture
  Color specular{0, 0, 0, 0};  // its highlight: rgb strength, a shininess / 128
};

struct HoopSkinConfig {
  std::string id;
  SkinUnlockType unlockType = SkinUnlockType::REGULAR;
  std::string shape;  // "ring", "beads", "rope", "ridged": the rim's mesh
  Color color;
  float thickness = 0.08f;
  std::string texture;  // optional painted finish
  Color emission{0, 0, 0, 1};
  Color specular{0, 0, 0, 0};
};

struct NetSkinConfig {
  std::string id;
  SkinUnlockType unlockType = SkinUnlockType::REGULAR;
  Color color;
  std::string pattern;  // procedural net texture name
  Color emission{0, 0, 0, 1};
};

// The challenge screen: the look of the button template and the colours from easy to hard.
struct ChallengesScreenConfig {
  float buttonSize = 132;  // square, within the grid's 150-unit spacing
  float cornerRadius = 40;
  int numberSize = 64;
  Color numberColor, markColor, listColor;
  Gradient difficultyGradient;
};

struct SceneConfig {
  std::string file;
  // Physics and the court.
  Vec3 gravity{0, -20, 0};
  VolumeConfig missVolume, dieVolume;
  Color floorColor, lineColor, wallColor;
  // Camera and look.
  Vec3 cameraPosition{-11, 7.3f, 0};
  Vec3 cameraRotation{25, 90, 0};
  float designFOV = 60;
  Color backgroundColor;
  bool fog = true;
  float fogStart = 25, fogEnd = 70;
  Color ambientLight, lightColor;
  Vec3 lightDirection{-0.3f, -1, 0.4f};
  float lightIntensity = 0.8f;
  // The hoop rig.
  Vec3 rigPosition{0, 2, 0};
  float rimRadius = 1;
  float rimThickness = 0.08f;
  float damping = 3.5f;
  VolumeConfig scoreVolume;
  int netSegments = 16, netRings = 6;
  float netBottomRadius = 0.6f, netDepth = 1.4f;
  Color defaultScoreTextColor;
  std::vector<EffectConfig> comboEffects;  // smoke, hard smoke, fire
  EffectConfig perfectRing, confetti;
  Color failMarkerColor;
  // Run controller.
  AnimationCurve difficulty;
  // Sounds: 16 clip files indexed by Sounds, and the bank sizes.
  std::vector<std::string> sounds;
  int playerSources = 4, pitchPlayerSources = 4;
  // Skins.
  std::vector<BallSkinConfig> balls;
  std::vector<HoopSkinConfig> hoops;
  std::vector<NetSkinConfig> nets;
  Color shopSelectedColor, shopDefaultColor, shopLockedColor;
  // Links.
  std::string facebookApp, facebookWeb, instagramApp, instagramWeb;
  std::string timeServer;  // empty: none
  std::string server;  // the game server (empty: none; the web page uses its own origin); it dates
                       // every answer
  bool useTestConfig = false;
  // The prize machine.
  PrizeConfig prize;
  // Screens.
  Color uiTextColor, uiAccentColor, uiPanelColor, defaultShadowColor, completedShadowColor;
  ChallengesScreenConfig challenges;
};

class JsonReader;
// The "challenges" section (challenges_config.cpp).
void ReadChallengesScreenConfig(JsonReader& root, ChallengesScreenConfig* out);

// Reads and validates; false with *error set to one line on a bad file.
bool LoadSceneConfig(const std::string& path, SceneConfig* out, std::string* error);
bool ParseSceneConfig(const std::string& text, const std::string& file, SceneConfig* out,
                      std::string* error);

}  // namespace hf::app

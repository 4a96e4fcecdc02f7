#pragma once
// Builds the game's scene from the validated wiring of scene.json: the court and its trigger
// volumes, the camera, the hoop rig with its net, effects and floating score, the run
// controller with its sound banks, the skin objects, the screens, and the references between
// them. The scene is left unloaded: the caller wakes it with Scene::Load().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/scene_config.h"

namespace hf {
class AudioClip;
class Camera;
class Cloth;
class Font;
class Engine;
class GameController;
class GlobalManager;
class Material;
class Node;
class ParticleSystem;
class PauseScreen;
class PlayerController;
class PrizeMachineController;
class ShopController;
class SoundController;
class Texture;
class UIController;
struct RenderSettings;
}  // namespace hf

namespace hf::app {

struct AssembledScene {
  GameController* game = nullptr;
  PlayerController* player = nullptr;
  UIController* ui = nullptr;
  PauseScreen* pause = nullptr;
  ShopController* shop = nullptr;
  PrizeMachineController* prizeMachine = nullptr;
  SoundController* sound = nullptr;
  GlobalManager* global = nullptr;
  Camera* camera = nullptr;
  Node* rig = nullptr;
  Node* hoop = nullptr;
  Cloth* net = nullptr;
  std::unique_ptr<RenderSettings> render;  // the engine's RenderSettings service points here
  std::vector<std::shared_ptr<AudioClip>> clips;
  // Set before assembly by a host with a screen: sounds are checked now and decoded behind the
  // first screen (or at their first play), so the menu does not wait for them.
  bool deferSoundDecoding = false;
  std::shared_ptr<Font> font;      // every text of the game
  std::shared_ptr<Font> iconFont;  // icons
  AssembledScene();
  ~AssembledScene();
};

// assetsDir holds sounds/ and fonts/. Missing sound files are an error naming the file.
bool AssembleScene(Engine& engine, const SceneConfig& config, const std::string& assetsDir,
                   AssembledScene* out, std::string* error);

// Pieces of the assembly, one file each.
void ConfigureEffect(ParticleSystem& ps, const EffectConfig& effect);
bool IsEffectLook(const std::string& name);
std::shared_ptr<Texture> SceneTexture(const std::string& name);
// The same, painted only when first drawn or by PaintDeferredTexture(): for the skins that
// the menu does not show, so the first screen does not wait for them.
std::shared_ptr<Texture> DeferredSceneTexture(const std::string& name);
// The first minute's tips on the gameplay screen, reported to by the run controller.
void BuildFirstMinuteTips(Engine& engine, const SceneConfig& config, AssembledScene& out);
// Any texture the first screen does not show, painted by `paint` the same way.
std::shared_ptr<Texture> DeferTexture(const std::string& name,
                                      std::function<std::shared_ptr<Texture>()> paint);
// Paints one deferred texture that nothing has drawn yet (a frame's spare work, so that a
// skin's first appearance in a run costs no frame); false when none is left.
bool PaintDeferredTexture();
Node* BuildBallSkin(Engine& engine, Node* parent, const BallSkinConfig& skin,
                    const SceneConfig& config);
Node* BuildHoopSkin(Engine& engine, Node* parent, const HoopSkinConfig& skin,
                    const SceneConfig& config);
Node* BuildNetSkin(Engine& engine, Node* parent, const NetSkinConfig& skin);
void BuildScreens(Engine& engine, const SceneConfig& config, AssembledScene& scene);
// The partners of the screens, the run and the buttons, once the run controller is made.
void WireScreens(Engine& engine, AssembledScene& scene);

}  // namespace hf::app

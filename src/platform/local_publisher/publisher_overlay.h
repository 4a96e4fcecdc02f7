#pragma once
// PublisherOverlay: what the local publisher draws. A canvas of its own in front of every
// other one, built once with all its panels hidden: the full-screen ad (title, caption,
// countdown and the close control "overlayCloseButton"), the consent dialog (accept and
// decline), the banner strip along the bottom and the cross-promotion square (pressable:
// "squareButton"). Showing and hiding only flips nodes and writes short texts, so a running
// overlay allocates nothing. The banner and the ad's close control keep out of the screen's
// notch and home-indicator bands, and follow them when the screen turns.
#include <memory>

#include "platform/core/input.h"

namespace hf {

class Button;
class Canvas;
class Engine;
class Font;
class Node;
class RectTransform;
class Text;

class PublisherOverlay {
 public:
  static constexpr int kSortingOrder = 1000;  // in front of the game's canvases

  PublisherOverlay(Engine& engine, std::shared_ptr<Font> font);

  // The full-screen ad; the close control is pressable only while `closable`.
  void ShowAd(const char* title, const char* caption);
  void SetCountdown(int seconds);
  void SetClosable(bool closable);
  void ShowConsent();
  void HideFullScreen();  // the ad or the consent dialog
  void SetBannerShown(bool shown);
  // Inside a rectangle of screen pixels (origin lower-left); kept there when the screen resizes.
  void ShowSquare(const ScreenRect& pixels);
  void HideSquare();
  // Follows the screen size and its safe area (a resized window keeps the square on its
  // pixels; the banner and the close control move out of the inset bands).
  void Refit();

  Node* root() const { return root_; }
  Button* closeButton() const { return close_; }
  Button* acceptButton() const { return accept_; }
  Button* declineButton() const { return decline_; }
  Button* squareButton() const { return squareButton_; }
  const Text* countdownText() const { return countdown_; }
  const Text* titleText() const { return title_; }
  Node* adPanel() const { return ad_; }
  Node* consentPanel() const { return consent_; }
  Node* banner() const { return banner_; }
  Node* square() const { return square_; }

 private:
  Node* Panel(const char* name, Node* parent);
  Text* Label(const char* name, Node* parent, int size);
  Button* MakeButton(const char* name, Node* parent, const char* label);
  void BuildAd();
  void BuildConsent();
  void BuildBannerAndSquare();

  Engine& engine_;
  std::shared_ptr<Font> font_;
  Canvas* canvas_ = nullptr;
  Node* root_ = nullptr;
  Node* ad_ = nullptr;
  Node* consent_ = nullptr;
  Node* banner_ = nullptr;
  Node* square_ = nullptr;
  Text* title_ = nullptr;
  Text* caption_ = nullptr;
  Text* countdown_ = nullptr;
  Button* close_ = nullptr;
  Button* accept_ = nullptr;
  Button* decline_ = nullptr;
  Button* squareButton_ = nullptr;
  int shownSeconds_ = -1;
  ScreenRect squarePixels_;
  int fitWidth_ = 0, fitHeight_ = 0;
  ScreenRect fitSafe_;
};

}  // namespace hf

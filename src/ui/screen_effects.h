#pragma once
// What every screen does to its elements: the pop-in when a screen shows them and the punch
// that calls attention to a button, with the start-up sound and a light tap.
namespace hf {

class Node;
class SoundController;
class Text;

void SetShown(Node* n, bool shown);
void SetShown(Text* t, bool shown);
// Grows obj from nothing after delay seconds.
void ShowUIElement(Node* obj, float delay);
// Punches obj after delay seconds, then plays the sound (when there is one) and taps. The
// delayed sound is owner's: destroying the owner stops it.
void FeatureUIElement(Node* obj, float delay, SoundController* sounds, const void* owner);

}  // namespace hf

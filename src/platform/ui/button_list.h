#pragma once
// The buttons a player could press right now, front to back, with where they are on the
// screen: for tests, the headless program and the web page's test hooks.
#include <string>
#include <vector>

#include "platform/core/input.h"

namespace hf {

class Button;
class Engine;

struct ButtonInfo {
  std::string name;  // the node's name
  std::string path;  // node names from the canvas's node down, joined by "/"
  Button* button = nullptr;
  ScreenRect pixels;         // screen pixels, origin lower-left (Input's convention)
  ScreenRect pixelsTopLeft;  // the same, origin top-left and y down (web pages: divide by
                             // devicePixelRatio for CSS pixels)
  bool reachable = false;    // a press at the centre would reach this button
};

// Active, enabled and interactable buttons with a visible rectangle, front to back across
// canvases and siblings; the list is refilled. A button clipped by a mask (a scroll view's
// viewport) is listed with its visible part only, and not at all when none of it shows.
void ListPressableButtons(Engine& engine, std::vector<ButtonInfo>& out);

}  // namespace hf

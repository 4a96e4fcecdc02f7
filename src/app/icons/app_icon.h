#pragma once
// The game's icon for home screens, app lists and browser tabs, painted with the engine's own
// ball texture so it matches what the player sees in the game.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/texture.h"

namespace hf::icons {

enum class IconShape {
  Rounded,   // a rounded square on transparent corners (browsers, desktop launchers)
  Square,    // opaque to the edges; the system rounds it (apple-touch-icon)
  Maskable,  // opaque to the edges with the art inside the central 80% circle the
             // launcher may cut out of it (round, squircle, teardrop masks)
};

// The icon at size x size pixels; the same pixels on every run and every host.
std::shared_ptr<Texture> PaintAppIcon(int size, IconShape shape);

// The PNG encoding of a texture (rows from the top, RGBA); empty when it cannot be made.
std::vector<uint8_t> EncodePng(const Texture& texture);
// A .ico holding one PNG image (the form every current browser reads); empty on a bad PNG
// or one larger than 256 pixels.
std::vector<uint8_t> WrapPngAsIco(const std::vector<uint8_t>& png, int size);

// One file an installer or browser asks for, and how it is painted.
struct IconFile {
  const char* name;
  int size;
  IconShape shape;
  bool ico;  // wrapped as .ico
};
// icon-192.png, icon-512.png, icon-maskable-512.png, apple-touch-icon.png, favicon.ico.
const std::vector<IconFile>& AppIconFiles();

// Writes every file of AppIconFiles() into `folder` (which must exist); false with the file
// that failed in *error.
bool WriteAppIcons(const std::string& folder, std::string* error);

// The sizes a Linux desktop's icon theme (hicolor) looks in, smallest first.
const std::vector<int>& HicolorSizes();
// Writes FOLDER/<N>x<N>/apps/<name>.png for every hicolor size (rounded, on transparent
// corners), making the folders; false with the file that failed in *error.
bool WriteHicolorIcons(const std::string& folder, const std::string& name, std::string* error);

}  // namespace hf::icons

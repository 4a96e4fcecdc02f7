// hoopfall-icons FOLDER: paints the game's home-screen, app-list and tab icons into FOLDER.
// The web build runs it at build time (under node) to put the icons beside its page.
// hoopfall-icons --hicolor FOLDER NAME: the desktop's icon theme sizes, FOLDER/NxN/apps/NAME.png,
// for the desktop install.
#include <cstdio>
#include <string>

#include "app/icons/app_icon.h"

int main(int argc, char** argv) {
  std::string error;
  bool ok;
  if (argc == 4 && std::string(argv[1]) == "--hicolor") {
    ok = hf::icons::WriteHicolorIcons(argv[2], argv[3], &error);
  } else if (argc == 2) {
    ok = hf::icons::WriteAppIcons(argv[1], &error);
  } else {
    std::fprintf(stderr, "usage: hoopfall-icons FOLDER | hoopfall-icons --hicolor FOLDER NAME\n");
    return 2;
  }
  if (!ok) {
    std::fprintf(stderr, "hoopfall-icons: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

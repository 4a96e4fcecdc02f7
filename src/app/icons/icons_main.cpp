// hoopfall-icons FOLDER: paints the game's home-screen, app-list and tab icons into FOLDER.
// The web build runs it at build time (under node) to put the icons beside its page.
#include <cstdio>
#include <string>

#include "app/icons/app_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hoopfall-icons FOLDER\n");
    return 2;
  }
  std::string error;
  if (!hf::icons::WriteAppIcons(argv[1], &error)) {
    std::fprintf(stderr, "hoopfall-icons: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

# `cpack` (from a release build folder) makes the desktop game's .deb from the install rules:
# /usr/bin/hoopfall, its assets, the launcher entry, the icons and the metainfo. The library
# dependencies are read off the program by dpkg-shlibdeps, so the package asks a fresh Debian
# for exactly the runtime libraries it links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hoopfall)
set(CPACK_PACKAGE_VENDOR Quorvale)
set(CPACK_PACKAGE_CONTACT "Quorvale <games@quorvale.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait arcade basketball: catch the balls through a hoop")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's GL drivers (GLX, else EGL) are loaded at run time, not linked: name them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")  # opens the game's links in the browser
set(CPACK_PACKAGE_DESCRIPTION
    "Balls fly from the far end of a court towards you; move a hoop with a cloth net sideways to catch them. Perfects in a row build combos to fire. Mouse, keyboard and game pads.")
set(CPACK_STRIP_FILES ON)
include(CPack)

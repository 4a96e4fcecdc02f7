# The desktop install: the program, its assets, the launcher entry, the icon theme's sizes of
# the painted icon and the software centres' metainfo, where a Linux desktop looks for them.
# The program finds its assets beside the install (bin/../share/hoopfall/assets), else in the
# source tree it was built from.
include(GNUInstallDirs)
set(HF_APP_ID com.quorvale.Hoopfall)
set(hf_assets_dest ${CMAKE_INSTALL_DATADIR}/hoopfall/assets)
file(RELATIVE_PATH hf_assets_from_bin /${CMAKE_INSTALL_BINDIR} /${hf_assets_dest})
target_compile_definitions(hf_app PRIVATE HF_INSTALLED_ASSETS="${hf_assets_from_bin}")

set(hf_icon_theme ${CMAKE_CURRENT_BINARY_DIR}/hicolor)
add_custom_command(
  OUTPUT ${hf_icon_theme}/512x512/apps/${HF_APP_ID}.png
  COMMAND hoopfall-icons --hicolor ${hf_icon_theme} ${HF_APP_ID}
  DEPENDS hoopfall-icons
  COMMENT "Painting the desktop icons")
add_custom_target(hoopfall-desktop-icons ALL DEPENDS ${hf_icon_theme}/512x512/apps/${HF_APP_ID}.png)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/desktop/${HF_APP_ID}.metainfo.xml
               ${CMAKE_CURRENT_BINARY_DIR}/${HF_APP_ID}.metainfo.xml @ONLY)

install(TARGETS hoopfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${HF_ASSETS_DIR}/ DESTINATION ${hf_assets_dest})
install(FILES desktop/${HF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${hf_icon_theme}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${HF_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# `cmake --install`: the program, its generated resource tree, the desktop entry, the icons and
# the AppStream metadata; and `cpack`, which makes a Debian package of the same files.

set(SPARKLE_APP_ID org.sparklesalon.SparkleSalon)

install(TARGETS sparkle-salon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game's search paths and the sample feed. The desktop icons of the tree go to the theme.
install(DIRECTORY ${SPARKLE_ASSETS}/assets ${SPARKLE_ASSETS}/demo-feed
  DESTINATION ${CMAKE_INSTALL_DATADIR}/sparkle-salon)
install(DIRECTORY ${SPARKLE_ASSETS}/desktop/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SPARKLE_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SPARKLE_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sparkle-salon)
set(CPACK_PACKAGE_VENDOR "Sparkle Salon")
set(CPACK_PACKAGE_CONTACT "Sparkle Salon developers <sparkle-salon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makeover game for children: spa, makeup, dress-up and a show")
set(CPACK_PACKAGE_DESCRIPTION [=[
Choose one of three friends and give her a day at the salon, played with one
finger or the mouse: a spa with foam and masks, makeup painted where the brush
passes, dress-up, and a show on stage with a photo to keep.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The libraries the program links (SDL2, SDL2_mixer, pixman, libpng, libjpeg-turbo, libcurl,
# FreeType, fontconfig...) are read from the program itself, so the list cannot go stale; the
# asset generator's cairo, the voices and the MP3 encoder are build tools and never asked for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# fontconfig answers with an installed font; make sure there is one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)

# Contact sheets: one labelled montage per folder of the generated tree, for looking the art over.
add_executable(sparkle-art-contact scenery/ContactSheet.cpp)
target_include_directories(sparkle-art-contact PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sparkle-art-contact PRIVATE PkgConfig::CAIRO PkgConfig::TURBOJPEG)
sparkle_set_warnings(sparkle-art-contact)
add_custom_target(contact-sheets
  COMMAND sparkle-art-contact --in ${SPARKLE_ASSETS} --out ${CMAKE_BINARY_DIR}/contact-sheets
  DEPENDS assets sparkle-art-contact
  COMMENT "Writing contact sheets into ${CMAKE_BINARY_DIR}/contact-sheets"
  VERBATIM)

# Sources of this area of the art, relative to art/.
set(ART_BODY_SOURCES
  body/BodyArt.cpp
  body/Figure.cpp
  body/Garments.cpp
  body/Hair.cpp
  body/Icons.cpp
  body/Portraits.cpp
  body/Shapes.cpp
)

# The body area alone, with composite previews of the girls as the dress-up scene stacks them:
# build/<dir>/art/sparkle-body-previews --out DIR --previews DIR
add_executable(sparkle-body-previews
  body/Previews.cpp
  core/Canvas.cpp
  core/WriteFile.cpp
  core/Draw.cpp
  face/Face.cpp
  face/Items.cpp
  ${ART_BODY_SOURCES}
)
target_include_directories(sparkle-body-previews PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sparkle-body-previews PRIVATE sparkle-placements PkgConfig::CAIRO PkgConfig::LIBPNG PkgConfig::TURBOJPEG)
sparkle_set_warnings(sparkle-body-previews)

# Composite previews of the girls, with the made-up face from the generated tree:
# cmake --build <dir> --target body-previews, then open <dir>/previews/body/*.png.
if(SPARKLE_ASSETS_DIR)
  set(body_preview_tree ${SPARKLE_ASSETS_DIR})
else()
  set(body_preview_tree ${CMAKE_BINARY_DIR}/resources)
endif()
add_custom_target(body-previews
  COMMAND sparkle-body-previews --out ${CMAKE_BINARY_DIR}/previews/body/pictures
          --previews ${CMAKE_BINARY_DIR}/previews/body --faces ${body_preview_tree}
  DEPENDS sparkle-body-previews assets
  COMMENT "Composing the dress-up previews"
  VERBATIM)

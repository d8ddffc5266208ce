# Sources of this area of the art, relative to art/.
set(ART_FACE_SOURCES
  face/FaceArt.cpp
  face/Face.cpp
  face/FacePicture.cpp
  face/Items.cpp
  face/MakeupArt.cpp
  face/SpaFace.cpp
  face/Icons.cpp
  face/Sheet.cpp
)

# Composite previews of the face layers as the spa and makeup scenes stack them (not part of the
# resource tree): `cmake --build <dir> --target face-previews` writes <dir>/previews/face/.
add_executable(sparkle-face-preview face/Preview.cpp)
target_link_libraries(sparkle-face-preview PRIVATE sparkle-placements PkgConfig::CAIRO)
sparkle_set_warnings(sparkle-face-preview)
add_custom_target(face-previews
  COMMAND sparkle-face-preview --assets ${CMAKE_BINARY_DIR}/resources --out ${CMAKE_BINARY_DIR}/previews/face
  DEPENDS sparkle-face-preview assets
  VERBATIM)

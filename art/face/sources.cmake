# Sources of this area of the art, relative to art/.
set(ART_FACE_SOURCES
  face/FaceArt.cpp
)

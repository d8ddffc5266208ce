# Sources of this area of the art, relative to art/.
set(ART_BODY_SOURCES
  body/BodyArt.cpp
)

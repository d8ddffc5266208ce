# Sources of this area of the art, relative to art/.
set(ART_MODEL_SOURCES
  model/ModelArt.cpp
)

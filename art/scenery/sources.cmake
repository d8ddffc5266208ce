# Sources of this area of the art, relative to art/.
set(ART_SCENERY_SOURCES
  scenery/SceneryArt.cpp
)

# Sources of this area of the art, relative to art/.
set(ART_SCENERY_SOURCES
  core/Draw.cpp
  scenery/SceneryArt.cpp
  scenery/Symbols.cpp
  scenery/Backgrounds.cpp
  scenery/Buttons.cpp
  scenery/Tools.cpp
  scenery/Promo.cpp
  scenery/SampleFeed.cpp
  scenery/AppIcon.cpp
)

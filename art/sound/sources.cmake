# Sources of this area of the art, relative to art/.
set(ART_SOUND_SOURCES
  sound/SoundArt.cpp
)

# Sources of this area of the art, relative to art/.
set(ART_SOUND_SOURCES
  sound/SoundArt.cpp
  sound/AppConfig.cpp
  sound/Effects.cpp
  sound/Loudness.cpp
  sound/Music.cpp
  sound/Particles.cpp
  sound/Pcm.cpp
  sound/Programs.cpp
  sound/VoiceLines.cpp
)

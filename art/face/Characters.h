#pragma once
// The three girls of the game: skin, hair, eyes, lips and brows. Every area that draws a
// character takes her colours from here, so she looks the same in every scene.
//
// Hair colours line up with the dress-up hair: character 1 wears colour 1 by default, character 2
// colour 2 and character 3 colour 4.

#include "core/Palette.h"

namespace art::face {

struct Character {
    Rgb skin;      // main skin tone
    Rgb skinLight; // lit side of the face
    Rgb skinShade; // shading, inner ear, under the chin
    Rgb cheek;     // natural rosy cheeks
    Rgb hair;
    Rgb hairShade;
    Rgb iris; // her own eye colour ("makeup/eye/(c+16).png")
    Rgb lips; // her own lips ("makeup/lipstick/(c+23).png")
    Rgb brows;
    Rgb towel; // spa towel wrap and robe trim
};

// Character 1 to 3 (anything else gives character 1).
const Character& character(int number);

} // namespace art::face

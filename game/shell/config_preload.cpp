/*
 * Builds the lists of pictures, sounds and music for each scene and hands such lists to the
 * texture cache and the audio engine. A scene function assembles its triple afresh on each call,
 * reading the character number and, for backgrounds and some other pictures, the device word. A
 * list is therefore a snapshot: build it after those globals are set, and build it again when they
 * change. The device word is kept in one slot, filled by the start-up or by the first list that
 * needs it. Callers may pick a scene function directly or by its name.
 */
#include "game/shell/config_preload.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "game/shell/Cclog.h"
#include "game/shell/Geometry.h"
#include "game/shell/Globals.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>

namespace sparkle {

void __G__loadResources(const PreloadList& images, const PreloadList& sounds, const PreloadList& musics) {
    // Wall time: the decoding runs on several threads, whose processor time would add up.
    const auto start = std::chrono::steady_clock::now();
    // These stay 0 for an absent list, so the log line below is complete for triples such as those
    // with sounds only.
    int imageCount = 0;
    int soundCount = 0;
    int musicCount = 0;
    if (images) {
        imageCount = static_cast<int>(TextureCache::getInstance().addImages(*images));
    }
    AudioEngine& audio = AudioEngine::getInstance();
    if (sounds) {
        soundCount = static_cast<int>(sounds->size());
        for (const std::string& sound : *sounds) {
            audio.preloadEffect(sound);
        }
    }
    if (musics) {
        musicCount = static_cast<int>(musics->size());
        for (const std::string& music : *musics) {
            audio.preloadBackgroundMusic(music);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cclog("loaded %d images, %d sounds and %d musics in %.2f seconds", imageCount, soundCount, musicCount,
          seconds);
}

namespace config_preload {
namespace {

using Names = std::vector<std::string>;

// An empty slot means that no word has been chosen yet. The static lives inside the function so
// that it exists from the first call, whatever the order in which the globals of other files are
// set up.
std::optional<std::string>& deviceWordSlot() {
    static std::optional<std::string> word;
    return word;
}

// Fills the slot on first need, so a list built before the start-up's own call still gets a word.
// The reference points into the slot: a later fixDeviceEntries changes the text behind it.
const std::string& deviceWord() {
    if (!deviceWordSlot()) {
        fixDeviceEntries();
    }
    return *deviceWordSlot();
}

// The character is read here and not remembered: with character 2 and folder "spa" the result is
// "spa/model/2.png".
std::string modelOf(const std::string& folder) {
    return folder + "/model/" + std::to_string(__G__characterId) + ".png";
}

std::string backgroundOf(int number) {
    return "backgrounds/" + std::to_string(number) + "-" + deviceWord() + ".png";
}

// Both ends are included: "spa/nose" with 1 and 5 adds five names, "spa/nose/1.png" to
// "spa/nose/5.png". When `first` is above `last` nothing is added.
void appendNumbered(Names& names, const std::string& folder, int first, int last) {
    for (int i = first; i <= last; ++i) {
        names.push_back(folder + "/" + std::to_string(i) + ".png");
    }
}

// "spa/towel%d.png" with 2: "spa/towel2.png"; each "%d" in turn takes the next number.
std::string numbered(const std::string& pattern, std::initializer_list<int> numbers) {
    std::string name = pattern;
    size_t from = 0;
    for (int number : numbers) {
        const size_t at = name.find("%d", from);
        // Numbers beyond the last "%d" are dropped; with too few numbers, the remaining "%d" would
        // stay in the name as text.
        if (at == std::string::npos) {
            break;
        }
        const std::string digits = std::to_string(number);
        name.replace(at, 2, digits);
        // The next search starts behind the digits just written. For "dress/hair/%d/%d-1.png" with
        // 2 and 2, the first "%d" is at 11, the search resumes at 12 and finds the second at 13,
        // giving "dress/hair/2/2-1.png".
        from = at + digits.size();
    }
    return name;
}

// The bench's page, return, reset and home buttons: the scene before has let them go.
void appendBenchButtons(Names& names, bool reset) {
    for (const char* name : {"menu/1.png", "menu/1b.png", "menu/home.png"}) {
        names.emplace_back(name);
    }
    // The spa passes false here; the makeup and the dress-up pass true.
    if (reset) {
        names.emplace_back("menu/9.png");
    }
}

// What each scene puts up beyond the lists above as it is built and entered: the character's
// face layers, eye pictures and default garments, the brushes, the surfaces' pictures, the
// particles. Loaded here so that the frames that build and enter the scene decode nothing (the
// scenes choose them by character in the same way).
void appendBrushes(Names& names) {
    for (const char* name : {"dot-large.png", "dot-medium.png", "dot-small.png"}) {
        names.emplace_back(name);
    }
}

// The pictures of the makeup's surfaces on a fresh face, which the dress-up takes over.
void appendMakeupSurfaces(Names& names, int character) {
    for (const char* name :
         {"makeup/blusher/1.png", "makeup/eyeline/1.png", "makeup/eyeshadow/1.png", "makeup/lash/1.png"}) {
        names.emplace_back(name);
    }
    // The fresh face's pictures are numbered by an offset from the character: character 1 takes
    // brow 17 and lipstick 24, character 3 takes brow 19 and lipstick 26.
    names.push_back(numbered("makeup/brow/%d.png", {character + 16}));
    names.push_back(numbered("makeup/lipstick/%d.png", {character + 23}));
}

// Expects the caller's list to hold "spa/towel1.png" already. Together with the model that spa()
// adds itself, the list holds both the spa and the makeup model of the character.
void appendSpaFace(Names& names, int character) {
    names.push_back(numbered("makeup/model/eyeW%d.png", {character}));
    names.push_back(numbered("makeup/eye/%d.png", {character + 16}));
    names.push_back(numbered("makeup/brow/%d.png", {character + 16}));
    names.push_back(numbered("makeup/model/%d.png", {character}));
    names.push_back(numbered("spa/Features%d.png", {character}));
    names.push_back(numbered("spa/closeeye/Half-closed-eyes-%d.png", {character}));
    names.push_back(numbered("spa/closeeye/closed-eyes-%d.png", {character}));
    // Character 2 has a picture of its own; every other number shares
    // "spa/closeeye/FeaturesEye1-1.png".
    names.push_back(numbered("spa/closeeye/FeaturesEye%d-1.png", {character == 2 ? 2 : 1}));
    for (const char* name : {"spa/closeeye/lash1.png", "spa/closeeye/lash2.png", "spa/closeeye/lash3.png",
                             "spa/eyeShadow1.png"}) {
        names.emplace_back(name);
    }
    // "spa/towel1.png" is among the props already.
    if (character != 1) {
        names.push_back(numbered("spa/towel%d.png", {character}));
    }
    // Only this name guards against an unknown character, falling back to "spa/drop1.png"; the
    // names above that carry the character's number use it as it is.
    names.push_back(numbered("spa/drop%d.png", {character >= 1 && character <= 3 ? character : 1}));
    names.emplace_back("particles/shower.png");
    names.emplace_back("particles/steam.png");
    appendBrushes(names);
}

// The counterpart of the spa's face: makeup() adds the makeup model, this adds the spa one. The
// towel is added for character 1 too, since nothing else in the makeup list brings it.
void appendMakeupFace(Names& names, int character) {
    names.push_back(numbered("spa/model/%d.png", {character}));
    names.push_back(numbered("makeup/eye/%d.png", {character + 16}));
    names.push_back(numbered("makeup/earring/m%d.png", {character}));
    names.push_back(numbered("spa/towel%d.png", {character}));
    for (const char* name :
         {"spa/eyeShadow1.png", "spa/closeeye/lash1.png", "spa/lash.png", "makeup/necklace/1.png"}) {
        names.emplace_back(name);
    }
    appendMakeupSurfaces(names, character);
    appendBrushes(names);
}

void appendDressDefaults(Names& names, int character) {
    // The default crown of each character, as the dress-up scene puts it on (an unknown
    // character takes the nearest one's).
    const int crowns[] = {17, 6, 8};
    names.push_back(numbered("dress/model/%dh.png", {character}));
    // The clamp keeps the index within the three crowns: character 2 gives index 1 and
    // "dress/crown/6.png", 0 counts as 1 and gives crown 17, 5 counts as 3 and gives crown 8. The
    // model name above is not clamped.
    names.push_back(numbered("dress/crown/%d.png", {crowns[std::clamp(character, 1, 3) - 1]}));
    for (const char* name :
         {"dress/bra.png", "dress/dress/1.png", "dress/cape/1.png", "dress/cape/1a.png",
          "dress/earring/1.png", "dress/necklace/1.png", "dress/collar/1.png", "dress/gloves/1.png",
          "dress/shoes/1.png", "dress/sticks/1.png", "dress/sticks/1a.png", "dress/11.png", "dress/2a.png"}) {
        names.emplace_back(name);
    }
    // The default hair, front and back.
    const int style = character == 2 ? 2 : 1;
    // Character 1 gets style 1 in colour 1, character 2 style 2 in colour 2, and character 3 style
    // 1 in colour 4, so "dress/hair/1/4.png" and "dress/hair/1/4-1.png".
    const int colour = character == 2 ? 2 : character == 3 ? 4 : 1;
    names.push_back(numbered("dress/hair/%d/%d.png", {style, colour}));
    names.push_back(numbered("dress/hair/%d/%d-1.png", {style, colour}));
    // A made-up face brings its surfaces, which load their pictures again as the scene enters.
    if (__G__makeup2dressupLayer1) {
        appendMakeupSurfaces(names, character);
    }
    appendBrushes(names);
}

// Built during the program's static initialisation, so global() and home(), which copy it, must
// not be called from another file's static initialiser.
const std::string kMusic = "sfx/bgs/BG Music.mp3";

} // namespace

// Each call overwrites the word. Lists returned earlier keep the names made with the old one.
void fixDeviceEntries() {
    deviceWordSlot() = __G__iOSValue(std::string("i4"), std::string("i5"), std::string("ipad"));
}

// An absent list, unlike one with names, makes the loader skip that kind altogether. Having no
// pictures, this triple does not need the device word.
PreloadLists global() {
    return {std::nullopt,
            Names{"sfx/common/arrow.mp3", "sfx/common/bottom icon click.mp3", "sfx/common/camera.mp3",
                  "sfx/common/menu toggle.mp3", "sfx/common/menu-item-click.mp3",
                  "sfx/common/right side icon click.mp3", "sfx/common/share close.mp3",
                  "sfx/common/swipe left.mp3", "sfx/common/swipe right.mp3"},
            Names{kMusic}};
}

PreloadLists home() {
    return {Names{"home/1a.png", "home/2.png", "home/3a.png", "home/3b.png", "home/" + deviceWord() + ".png"},
            Names{"sfx/home/Vorlaine.mp3"}, Names{kMusic}};
}

PreloadLists characters() {
    return {std::nullopt,
            Names{"sfx/characters/1 - Choose a session to start playing.mp3", "sfx/characters/2 - SPA.mp3",
                  "sfx/characters/3 - MAKEUP.mp3", "sfx/characters/4 - DRESSUP.mp3"},
            std::nullopt};
}

PreloadLists characters2() {
    return {std::nullopt, Names{"sfx/characters/Choose your favorite mode.mp3"}, std::nullopt};
}

PreloadLists spa() {
    // "spa/towel1.png" has to stay in this list: appendSpaFace leaves it out for character 1.
    Names images{"spa/soap.png",     "spa/water.png", "spa/towel1.png", "spa/mask.png",
                 "spa/eyeMask1.png", "spa/acne.png",  "spa/nose.png",   "spa/nose0.png"};
    appendNumbered(images, "spa/tools", 1, 11);
    // Tools 14, 15 and 18 appear only with a letter, because the plain numbers above stop at 11.
    for (const char* variant :
         {"1a", "1b", "1c",  "2a",  "2b",  "2c",  "3a",  "3b",  "4a",  "4b",  "5a",      "5b",
          "7a", "9a", "10b", "10c", "14a", "14e", "15a", "15b", "15e", "18a", "blackeye"}) {
        images.push_back(std::string("spa/tools/") + variant + ".png");
    }
    appendNumbered(images, "spa/nose", 1, 5);
    images.push_back(modelOf("spa"));
    images.push_back(backgroundOf(2));
    appendSpaFace(images, __G__characterId);
    // The comparison relies on the exact spelling given in fixDeviceEntries; any word other than
    // "ipad" selects the iPhone picture.
    images.push_back(deviceWord() == "ipad" ? "spa/1iPad.png" : "spa/1iPhone.png");
    appendBenchButtons(images, false);
    return {images,
            Names{"sfx/spa/2 - I like bubbles.mp3", "sfx/spa/3 - Cool!.mp3",
                  "sfx/spa/4 - A facial mask is girl's favorite.mp3", "sfx/spa/5 - spa is so much fun.mp3",
                  "sfx/spa/6 - wow, the pimples are gone.mp3",
                  "sfx/spa/8 - Eww, I really need blackhead removal!.mp3", "sfx/spa/9 - Gorgious!.mp3",
                  "sfx/spa/making another nightmare.mp3", "sfx/spa/p1_p2_p4_shower.mp3",
                  "sfx/spa/p1_sponge select.mp3", "sfx/spa/p2_scrub select.mp3",
                  "sfx/spa/p3_forcep sound on eyebrow.mp3", "sfx/spa/p3_forcept select.mp3",
                  "sfx/spa/p3_pimple tool select.mp3", "sfx/spa/p3_steam machine select.mp3",
                  "sfx/spa/p4_cucumber eye mask on & off eyes.mp3"},
            std::nullopt};
}

PreloadLists makeup() {
    Names images;
    // The entries are path pieces, not only numbers: "7b/1" becomes "makeup/7b/1.png".
    for (const char* name :
         {"1", "2", "2b", "3", "3b", "4", "4b", "5", "5b", "6", "6b", "7", "8", "9", "7b/1"}) {
        images.push_back(std::string("makeup/") + name + ".png");
    }
    images.push_back("makeup/model/eyeW" + std::to_string(__G__characterId) + ".png");
    // Each count is the last icon number of its folder, numbered from 1 without gaps: "earring"
    // with 12 adds "makeup/icons/earring/1.png" to "makeup/icons/earring/12.png". A new icon at
    // the end of a folder needs its count raised here.
    const std::pair<const char*, int> icons[] = {{"blusher", 16}, {"brow", 16},      {"earring", 12},
                                                 {"eye", 16},     {"eyeshadow", 23}, {"lash", 24},
                                                 {"lipstick", 24}};
    for (const auto& [category, count] : icons) {
        appendNumbered(images, std::string("makeup/icons/") + category, 1, count);
    }
    images.push_back(modelOf("makeup"));
    images.push_back(backgroundOf(2));
    appendMakeupFace(images, __G__characterId);
    appendBenchButtons(images, true);
    return {images,
            Names{"sfx/makeup/2 - Cool!.mp3", "sfx/makeup/3 - Gorgious!.mp3", "sfx/makeup/5 - Fantastic!.mp3",
                  "sfx/makeup/6 - That's really pretty.mp3", "sfx/makeup/7 - I like it.mp3",
                  "sfx/makeup/8 - Perfect.mp3", "sfx/makeup/9 - Wow.mp3",
                  "sfx/makeup/bright things as well.mp3"},
            std::nullopt};
}

PreloadLists dress() {
    Names images;
    appendNumbered(images, "dress", 1, 10);
    appendNumbered(images, "dress/icons/crown", 1, 16);
    appendNumbered(images, "dress/icons/dress", 1, 12);
    appendNumbered(images, "dress/icons/hair/hairstyle", 1, 6);
    appendNumbered(images, "dress/icons/necklace", 1, 12);
    appendNumbered(images, "dress/icons/shoes", 1, 12);
    // Six folders of four icons each, 24 names from "dress/icons/hair/1/1.png" to
    // "dress/icons/hair/6/4.png".
    for (int folder = 1; folder <= 6; ++folder) {
        appendNumbered(images, "dress/icons/hair/" + std::to_string(folder), 1, 4);
    }
    images.push_back(modelOf("dress"));
    images.push_back(backgroundOf(1));
    appendDressDefaults(images, __G__characterId);
    appendBenchButtons(images, true);
    return {images,
            Names{"sfx/dress/2 - That's a beautiful dress.mp3", "sfx/dress/3 - Fantastic!.mp3",
                  "sfx/dress/4 - Cool!.mp3", "sfx/dress/5 - Gorgious!.mp3",
                  "sfx/dress/6 - That's really pretty.mp3", "sfx/dress/7 - I like it.mp3",
                  "sfx/dress/8 - Perfect.mp3", "sfx/dress/9 - Wow.mp3", "sfx/dress/10 - Try more!.mp3",
                  "sfx/dress/a perfect outfit.mp3"},
            std::nullopt};
}

std::optional<PreloadLists> named(const std::string& name) {
    // The table holds functions rather than finished triples, so only the requested scene is
    // built, and with the character and device word of that moment.
    const std::pair<const char*, PreloadLists (*)()> table[] = {{"global", global},
                                                                {"home", home},
                                                                {"characters", characters},
                                                                {"characters2", characters2},
                                                                {"spa", spa},
                                                                {"makeup", makeup},
                                                                {"dress", dress}};
    for (const auto& [key, make] : table) {
        // Compares the text, not the pointers, and must match exactly, including case.
        if (name == key) {
            return make();
        }
    }
    return std::nullopt;
}

} // namespace config_preload
} // namespace sparkle

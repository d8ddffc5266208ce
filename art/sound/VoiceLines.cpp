/*
 * Lists the voice clips and works out the words for each from its file name. A name found in the
 * table of own lines takes its line from there and goes no further; the others lose their clip
 * number and then have whole words respelt. The table keys must therefore match the file names
 * exactly, while a new clip whose name reads well needs only its path in the list.
 */
#include "sound/VoiceLines.h"

#include <cctype>
#include <utility>

namespace art::sound {

namespace {

// Clips whose names do not say their line: a greeting and the entries of the scenes.
const std::pair<std::string_view, std::string_view> ownLines[] = {
    {"Vorlaine", "Welcome to Sparkle Salon! Let's get ready to sparkle!"},
    {"making another nightmare", "Time for a relaxing spa day!"},
    {"bright things as well", "Let's try some bright and sparkly colors!"},
    {"a perfect outfit", "Let's find her a perfect outfit!"},
    {"young now", "It's show time! She looks amazing!"},
};

// Words said differently from how they are spelt in the file names.
const std::pair<std::string_view, std::string_view> sayings[] = {
    {"SPA", "Spa"},           {"MAKEUP", "Makeup"}, {"DRESSUP", "Dress up"},
    {"Gorgious", "Gorgeous"}, {"Eww", "Eew"}, // read as "you" otherwise
};

} // namespace

const std::vector<std::string>& voiceClips() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const std::vector<std::string> clips{
        "sfx/characters/1 - Choose a session to start playing.mp3",
        "sfx/characters/2 - SPA.mp3",
        "sfx/characters/3 - MAKEUP.mp3",
        "sfx/characters/4 - DRESSUP.mp3",
        "sfx/characters/Choose your favorite mode.mp3",
        "sfx/dress/10 - Try more!.mp3",
        "sfx/dress/2 - That's a beautiful dress.mp3",
        "sfx/dress/3 - Fantastic!.mp3",
        "sfx/dress/4 - Cool!.mp3",
        "sfx/dress/5 - Gorgious!.mp3",
        "sfx/dress/6 - That's really pretty.mp3",
        "sfx/dress/7 - I like it.mp3",
        "sfx/dress/8 - Perfect.mp3",
        "sfx/dress/9 - Wow.mp3",
        "sfx/dress/a perfect outfit.mp3",
        "sfx/endpage/young now.mp3",
        "sfx/home/Vorlaine.mp3",
        "sfx/makeup/2 - Cool!.mp3",
        "sfx/makeup/3 - Gorgious!.mp3",
        "sfx/makeup/5 - Fantastic!.mp3",
        "sfx/makeup/6 - That's really pretty.mp3",
        "sfx/makeup/7 - I like it.mp3",
        "sfx/makeup/8 - Perfect.mp3",
        "sfx/makeup/9 - Wow.mp3",
        "sfx/makeup/bright things as well.mp3",
        "sfx/spa/2 - I like bubbles.mp3",
        "sfx/spa/3 - Cool!.mp3",
        "sfx/spa/4 - A facial mask is girl's favorite.mp3",
        "sfx/spa/5 - spa is so much fun.mp3",
        "sfx/spa/6 - wow, the pimples are gone.mp3",
        "sfx/spa/8 - Eww, I really need blackhead removal!.mp3",
        "sfx/spa/9 - Gorgious!.mp3",
        "sfx/spa/making another nightmare.mp3",
    };
    return clips;
}

std::string spokenText(std::string_view clipPath) {
    const size_t slash = clipPath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? clipPath : clipPath.substr(slash + 1);
    // The size test leaves a name that is nothing but ".mp3" as it is, instead of making it empty.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".mp3") {
        name.remove_suffix(4);
    }
    // Compared before the clip number is removed, and with case: a key for a numbered clip would
    // have to include its number.
    for (const auto& [stem, line] : ownLines) {
        if (name == stem) {
            return std::string(line);
        }
    }
    // A leading clip number: digits, then " - ".
    size_t digits = 0;
    // isdigit is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) {
        ++digits;
    }
    // Both the digits and the separator are required, so a name that merely begins with a number
    // stays whole. For "10 - Try more!" `digits` is 2 and five characters go, leaving "Try more!".
    if (digits > 0 && name.substr(digits, 3) == " - ") {
        name.remove_prefix(digits + 3);
    }
    std::string text(name);
    for (const auto& [written, said] : sayings) {
        size_t at = text.find(written);
        while (at != std::string::npos) {
            const size_t end = at + written.size();
            // Only whole words are replaced: "SPA" inside "SPACE" stays because a letter follows
            // it. Digits and punctuation count as word ends, so "Gorgious!" becomes "Gorgeous!".
            const bool wordStart = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
            const bool wordEnd = end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
            if (wordStart && wordEnd) {
                text.replace(at, written.size(), said);
                // The search goes on behind the replacement, so a saying that contained its own
                // written form could not loop for ever.
                at = text.find(written, at + said.size());
            } else {
                at = text.find(written, at + 1);
            }
        }
    }
    return text;
}

} // namespace art::sound

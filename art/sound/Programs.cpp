/*
 * Runs command-line audio tools as child processes and exchanges sound with them through files in
 * short-lived private folders. Speech is synthesised to a WAV, read back, and trimmed, levelled
 * and faded in memory; MP3 encoding and decoding pass through WAV files in the same way. Each job
 * owns its own folder, which is removed when the job ends, also when a tool's failure throws.
 * Loudness-targeted encoding joins both directions: it encodes, decodes the result to measure it,
 * and encodes once more if the level is off.
 */
#include "sound/Programs.h"

#include "sound/Loudness.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace art::sound {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sparkle-sound-XXXXXX").string();
    // mkdtemp replaces the X's inside `pattern` itself, so the real folder name can be stored only
    // after this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing, which matters when this runs while
    // another exception unwinds.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Blocks until the program ends. No shell is involved, so spaces and quotes in an argument need no
// escaping. `argv` must hold at least the program's name, and its strings must outlive the spawn
// because `args` only points into them.
void runProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number instead of setting errno.
    if (started != 0) {
        throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(started));
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait while the child still runs, so only other errors end it.
        if (errno != EINTR) {
            throw std::runtime_error("lost " + argv[0] + ": " + std::strerror(errno));
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(argv[0] + " failed with status " + std::to_string(status));
    }
}

void encodeMp3(const Pcm& pcm, const std::filesystem::path& file, int kilobitsPerSecond) {
    TempDir temp;
    const auto wav = temp.path() / "in.wav";
    const auto mp3 = temp.path() / "out.mp3";
    writeWav(wav, pcm);
    std::vector<std::string> argv{
        "lame", "--silent", "--noreplaygain", "-q", "2", "--cbr", "-b", std::to_string(kilobitsPerSecond)};
    if (pcm.rate != 44100) {
        argv.insert(argv.end(), {"--resample", "44.1"});
    }
    argv.insert(argv.end(), {"-m", pcm.channels == 2 ? "j" : "m", wav.string(), mp3.string()});
    runProgram(argv);
    // Encode in the private folder and copy once finished: a reader never sees half a file.
    std::filesystem::copy_file(mp3, file, std::filesystem::copy_options::overwrite_existing);
}

Pcm decodeMp3(const std::filesystem::path& file) {
    TempDir temp;
    const auto wav = temp.path() / "decoded.wav";
    runProgram({"lame", "--silent", "--decode", file.string(), wav.string()});
    return readWav(wav);
}

void encodeMp3AtLoudness(Pcm pcm, const std::filesystem::path& file, int kilobitsPerSecond,
                         double targetLufs) {
    // The second attempt starts from this untouched copy, so peak limiting is not applied twice.
    const Pcm original = pcm;
    levelTo(pcm, targetLufs);
    encodeMp3(pcm, file, kilobitsPerSecond);
    // Worked example: for a target of -16 LUFS and a decoded -16.3, `missed` is 0.3 and the
    // original is levelled to -15.7. Silence measures minus infinity, which the isfinite test
    // keeps out of the correction.
    const double missed = targetLufs - loudnessOf(decodeMp3(file));
    if (std::isfinite(missed) && std::fabs(missed) > 0.1) {
        pcm = original;
        levelTo(pcm, targetLufs + missed);
        encodeMp3(pcm, file, kilobitsPerSecond);
    }
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (!folder.empty() && access((std::string(folder) + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

namespace {

// Festival's US English HTS voice: natural and warm. A slower rate and a pitch a little raised
// make it friendly for young children.
void speakWithFestival(const std::string& text, const std::filesystem::path& wav,
                       const std::filesystem::path& folder) {
    const auto lines = folder / "line.txt";
    {
        // The inner scope closes the stream, so the text is flushed to disk before text2wave reads
        // it.
        std::ofstream out(lines);
        out << text << "\n";
    }
    runProgram({"text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-eval",
                "(set! hts_engine_params (append hts_engine_params '((\"-r\" 0.9) (\"-fm\" 1.5))))", "-o",
                wav.string(), lines.string()});
}

// The fall-back where Festival is missing: a female variant, pitched up and a little slower
// than the default.
void speakWithEspeak(const std::string& text, const std::filesystem::path& wav) {
    runProgram(
        {"espeak-ng", "-v", "en-us+f3", "-p", "72", "-s", "145", "-a", "160", "-w", wav.string(), text});
}

} // namespace

bool festivalVoiceAvailable() {
    // Checked once per process; later calls reuse the answer.
    static const bool available =
        onPath("text2wave") &&
        std::filesystem::exists(
            "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/festvox/cmu_us_slt_arctic_hts.scm");
    return available;
}

Pcm speak(const std::string& text) {
    TempDir temp;
    const auto wav = temp.path() / "voice.wav";
    if (festivalVoiceAvailable()) {
        speakWithFestival(text, wav, temp.path());
    } else {
        speakWithEspeak(text, wav);
    }
    Pcm pcm = readWav(wav);
    // Trimming comes before scaling, so the threshold applies to the level the speech program
    // delivered. Fading comes last, on the edges the trim has made.
    trimSilence(pcm, 0.01f, 0.04, 0.12);
    normalise(pcm, 0.89f);
    fadeEdges(pcm, 0.005);
    return pcm;
}

} // namespace art::sound

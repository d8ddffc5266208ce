#include "sound/Programs.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace art::sound {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sparkle-sound-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void runProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (started != 0) {
        throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(started));
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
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

Pcm speak(const std::string& text) {
    TempDir temp;
    const auto wav = temp.path() / "voice.wav";
    // A female variant, pitched up and a little slower than the default: bright and clear for
    // young children.
    runProgram(
        {"espeak-ng", "-v", "en-us+f3", "-p", "72", "-s", "145", "-a", "160", "-w", wav.string(), text});
    Pcm pcm = readWav(wav);
    trimSilence(pcm, 0.01f, 0.04, 0.12);
    normalise(pcm, 0.89f);
    fadeEdges(pcm, 0.005);
    return pcm;
}

} // namespace art::sound

/*
 * Decides whether a link may be opened and hands accepted ones to a LinkOpener. The free function
 * openURL runs isOpenableURL first, and neither opener checks the address again, so callers must
 * come through it. One opener starts a program, the other only calls a trace function.
 */
#include "native/LinkPolicy.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace sparkle {
namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

[[maybe_unused]] void waitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool isOpenableURL(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://", "itms-apps://"}) {
        if (startsWithIgnoringCase(url, scheme)) {
            rest = url.substr(scheme.size());
            break;
        }
    }
    if (rest.empty()) {
        return false;
    }
    for (char c : rest) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

Status SystemLinkOpener::open(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs: the browser's host hands the game an opener of its own.
    (void)wait_;
    return Error{"no program can be started to open " + url};
#else
    std::vector<char*> arguments{program_.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawnp runs the program directly from an argument vector: the address is never seen
    // by a shell, so nothing in it is interpreted.
    const int error = ::posix_spawnp(&child, program_.c_str(), nullptr, nullptr, arguments.data(), environ);
    if (error != 0) {
        return Error{"cannot start " + program_ + ": " + std::strerror(error)};
    }
    if (wait_ == ChildWait::UntilExit) {
        waitForChild(child);
    } else {
        // Some thread must wait for the child, or it stays a zombie after exiting. Success means
        // only that the program started; its exit status is not looked at.
        std::thread([child] { waitForChild(child); }).detach();
    }
    return Status::success();
#endif
}

Status TracingLinkOpener::open(const std::string& url) {
    if (trace_) {
        trace_(url);
    }
    return Status::success();
}

Status openURL(LinkOpener& opener, const std::string& url) {
    if (!isOpenableURL(url)) {
        log("openURL: refused %s: only http, https and itms-apps links are opened", url.c_str());
        return Error{"refused link " + url};
    }
    Status opened = opener.open(url);
    if (!opened) {
        log("openURL: %s: %s", url.c_str(), opened.error().c_str());
    }
    return opened;
}

} // namespace sparkle

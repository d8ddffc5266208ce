// The game in a web page. The page's loader (page/sparkle.js) fetches the resource tree into the
// file system, restores the writable folder from the browser's storage, and calls main with the
// options the page's address asks for; with a script (`?script=`) the run is headless, on the
// virtual clock, exactly as the native headless host runs it.

#include "host/common/GameLink.h"
#include "host/headless/HeadlessRunner.h"
#include "host/web/WebRunner.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

EM_JS(void, scriptFinished, (int status), { SparkleWeb.scriptFinished(status); });
EM_JS(void, startFailed, (int status), { SparkleWeb.startFailed(status); });

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Kept for the page's whole life: the runner reads them on every frame.
    static sparkle::Result<sparkle::HostOptions> options = sparkle::parseHostOptions(arguments, "/game");
    if (!options) {
        std::fprintf(stderr, "sparkle-salon: %s\n", options.error().c_str());
        startFailed(2);
        return 2;
    }
    if (options.value().headless) {
        sparkle::HeadlessRunner runner(options.value());
        const int status = runner.run(sparkle::linkedGameEntry());
        scriptFinished(status);
        return status;
    }
    static sparkle::WebRunner runner(options.value());
    const int status = runner.start(sparkle::linkedGameEntry());
    if (status != 0) {
        startFailed(status);
    }
    return status;
}

#pragma once
// BenchLayer3: the spa bench, a frame holding one BenchLayer2 per page (tagged page + 1000), of
// which the spa builder shows one at a time.

#include "game/kit/BenchLayer2.h"

#include <functional>

namespace sparkle {

class BenchLayer3 : public Layer {
public:
    static constexpr int PAGE_TAG_BASE = 1000;

    static std::shared_ptr<BenchLayer3> create();

    // The page shown; the spa builder keeps it current.
    int currentPage = 0;
    // Set by the spa builder: after every page change, and on the done button.
    std::function<void()> switchHandle;
    std::function<void()> doneHandle;

    // The page layer tagged page + 1000, then its tool.
    std::shared_ptr<Layer> getTool(int page, int index) const;
};

} // namespace sparkle

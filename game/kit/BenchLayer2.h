#pragma once
// BenchLayer2: one full-canvas page of the spa bench. Any move that crosses a touchable tool
// picks it up at once; a drag over nothing slides the page's tools with the finger, and they
// glide back when it lifts. Tools are kept by page number and index, as tags do not tell them
// apart there.

#include "game/kit/BenchLayer.h"

#include <map>

namespace sparkle {

class BenchLayer2 : public BenchLayer {
public:
    // A one-page bench of the canvas size that picks tools up at the first move.
    static std::shared_ptr<BenchLayer2> create();
    BenchLayer2();

    // Tools by page number, holding them.
    std::map<int, std::vector<std::shared_ptr<Layer>>> pageToolsByNumber;

    // The tool's centre goes to (x, y) of the container; it becomes a responder only with
    // `touchEnable` (otherwise it is scenery). Shadows and `visible` play no part here.
    void addTool(const std::shared_ptr<Layer>& tool, int tag, int page, float x, float y, int z,
                 const ShadowSource& shadow = {}, std::optional<float> shadowX = std::nullopt,
                 std::optional<float> shadowY = std::nullopt, std::optional<bool> visible = std::nullopt,
                 bool touchEnable = false, std::optional<int> touchPriority = std::nullopt);
    std::shared_ptr<Layer> getTool(int page, int index) const override;
    // The page has no shadows.
    void toggleToolShadow(int toolTag, bool visible) override {}
};

} // namespace sparkle

#pragma once
// The tool benches of the make-over scenes. Each keeps track of which tool sits where, so that
// scenes fetch "the second tool of page 1" to give it behaviours, and shows or hides a tool's
// shadow while the tool is lifted.
//   BenchLayer   a horizontally paged, scrollable bench; tools lie on pages side by side
//   BenchLayer2  one full-canvas page of the spa bench (picks tools up at the first move)
//   BenchLayer3  the spa bench: a frame of BenchLayer2 pages tagged page + 1000
//   dressBench   the hidden handler holder of the make-up and dress-up benches, whose pages
//                and tools are its siblings tagged 10000 x page + index

#include "game/widgets/ScrollLayer.h"
#include "game/widgets/ToolLayer.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sparkle {

class ButtonLayer;

// A tool's shadow: a picture path (loaded into a sprite) or a node; may be empty.
struct ShadowSource {
    ShadowSource() = default;
    ShadowSource(std::nullptr_t) {}
    ShadowSource(std::string imagePath) : path(std::move(imagePath)) {}
    ShadowSource(const char* imagePath) : path(imagePath) {}
    ShadowSource(std::shared_ptr<Node> shadowNode) : node(std::move(shadowNode)) {}
    bool empty() const { return path.empty() && !node; }
    std::shared_ptr<Node> resolve() const;

    std::string path;
    std::shared_ptr<Node> node;
};

class BenchLayer : public ScrollLayer, public ToolShadowHolder {
public:
    // The shadow of the tool with tag t has the tag _SHADOW_TAG_START + t.
    static constexpr int _SHADOW_TAG_START = 246800000;

    // `pages` at least 1; the bench is `width` x `height`, its container pages x width wide.
    static std::shared_ptr<BenchLayer> create(float width, float height, int pages);
    BenchLayer();

    // One list per page, in the order tools were added; they do not own their tools.
    std::vector<std::vector<std::weak_ptr<Layer>>> pageTools;

    // (x, y) is the tool's lower-left corner within its page; the shadow's lower-left corner is
    // (shadowX, shadowY) of the page, by default the tool's.
    void addTool(const std::shared_ptr<Layer>& tool, int tag, int page, float x, float y, int z,
                 const ShadowSource& shadow = {}, std::optional<float> shadowX = std::nullopt,
                 std::optional<float> shadowY = std::nullopt);
    // The container's child with that tag, or null.
    std::shared_ptr<Layer> getTool(int tag) const;
    // The index-th tool (from 1) added to the page, or null (also once it was destroyed).
    virtual std::shared_ptr<Layer> getTool(int page, int index) const;
    void toggleToolShadow(int toolTag, bool visible) override;

protected:
    void setupBench(float width, float height, int pageCount);
};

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

class BenchLayer3 : public Layer {
public:
    static constexpr int PAGE_TAG_BASE = 1000;

    static std::shared_ptr<BenchLayer3> create();

    // The page shown; the spa builder keeps it current.
    int currentPage = 0;
    std::function<void(BenchLayer3& bench, int page)> switchHandle;
    std::function<void(BenchLayer3& bench)> doneHandle;

    // The page layer tagged page + 1000, then its tool.
    std::shared_ptr<Layer> getTool(int page, int index) const;
};

class dressBench : public Layer {
public:
    static std::shared_ptr<dressBench> create();
    dressBench();

    // Category buttons call popHandler; the scenes replace it to open the item pop-up.
    std::function<void(ButtonLayer& button)> popHandler = [](ButtonLayer&) {};
    std::function<void(dressBench& bench)> doneHandler;
    std::function<void(dressBench& bench)> returnHandler;
    std::function<void(dressBench& bench)> resetHandler;

    // The bench's sibling tagged 10000 x page + index, or null.
    std::shared_ptr<Layer> getTool(int page, int index) const;
};

} // namespace sparkle

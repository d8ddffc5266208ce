#pragma once
// BenchLayer: a horizontally paged, scrollable tool bench. It places tools on pages side by
// side, remembers which tool sits where (so scenes fetch "the second tool of page 1" to give it
// behaviours), and shows or hides a tool's shadow while the tool is lifted.

#include "game/widgets/ScrollLayer.h"
#include "game/widgets/ToolLayer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sparkle {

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

} // namespace sparkle

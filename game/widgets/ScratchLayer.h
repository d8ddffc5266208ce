#pragma once
// ScratchLayer: the paintable surface. A canvas shown in the scene and a picture; strokes erase
// the canvas (scratch-out, which starts with the whole picture) or paint the picture into it
// (scratch-in, which starts empty). Progress is the canvas's share of transparent pixels.

#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/widgets/Layer.h"
#include "native/EnhancedRenderTexture.h"

#include <memory>
#include <optional>

namespace sparkle {

// Off: dabs are made in the touch operations. On: every frame while a touch is down.
inline constexpr bool DO_SCRATCH_IN_TICK = false;

class ScratchLayer : public Layer {
public:
    static std::shared_ptr<ScratchLayer> create();
    ScratchLayer();

    bool scratchOut = true;
    // Set and replaced by the creator, which keeps it alive.
    std::shared_ptr<Sprite> scratchSprite;
    // Often shared by many layers.
    std::shared_ptr<Sprite> brushSprite;
    std::shared_ptr<EnhancedRenderTexture> renderTexture;
    std::shared_ptr<RenderTexture> brushTexture;
    std::optional<Size> brushSize;
    // The layer's own space, origin at its lower-left corner.
    Vec2 scratchPoint;
    bool scratchBegan = false;

    // After the picture is set or replaced: the layer takes the picture's size; the canvas is
    // made once, at that size, and keeps its size and place afterwards.
    void setupScratch(bool doSetBrushSprite = false);
    void resetBrush(std::shared_ptr<Sprite> brush);
    float getPercentageTransparent(float transparentAlpha = 0.01f) const;
    void reset();
    void doScratch();
    void tick();

    void onEnterHook() override;
    void onExitHook() override;
    bool onTouchBegan(float x, float y) override;
    void onTouchMoved(float x, float y) override;
    void onTouchEnded(float x, float y) override;
    bool setAttribute(const std::string& name, const AttributeValue& value) override;
    // The picture it scratches out or in.
    void describe(NodeFacts& facts) const override;

private:
    void dabIn();

    std::optional<TimerId> tickTimer_;
};

} // namespace sparkle

#pragma once
// SpriteLayer: the touch-aware holder of one sprite, placed by its centre, sized by its first
// sprite, and optionally dragged by the finger (clamped to bounds, gliding back on release).

#include "engine/scene/Sprite.h"
#include "game/widgets/Layer.h"

#include <memory>
#include <optional>
#include <string>

namespace sparkle {

// A sprite given as an object or as a picture path (loaded when used); may be empty.
class SpriteSource {
public:
    SpriteSource() = default;
    SpriteSource(std::nullptr_t) {}
    SpriteSource(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}
    SpriteSource(std::string path) : path_(std::move(path)) {}
    SpriteSource(const char* path) : path_(path) {}
    bool empty() const { return !sprite_ && path_.empty(); }
    // The sprite, loading the path into a new one.
    std::shared_ptr<Sprite> resolve() const;

private:
    std::shared_ptr<Sprite> sprite_;
    std::string path_;
};

class SpriteLayer : public Layer {
public:
    static constexpr int SPRITE_TAG = 10086;
    static constexpr float RESTORE_DURATION = 0.2f;

    // The default layer size (the full window).
    static std::shared_ptr<SpriteLayer> create();
    static std::shared_ptr<SpriteLayer> create(SpriteSource sprite);
    static std::shared_ptr<SpriteLayer> create(float width, float height);
    // The colour and opacity are not used, and the holder keeps the full window size: callers
    // place their children relative to that window-sized holder.
    static std::shared_ptr<SpriteLayer> create(float width, float height, Color3B color, uint8_t opacity);
    SpriteLayer();

    bool autosize = true;
    bool moveOnTouch = false;
    bool moveOnTouchAutoCenter = false;
    Vec2 moveOnTouchCenterOffset;
    // World coordinates.
    std::optional<Rect> moveBounds;
    bool restoreOnTouchEnded = false;
    std::optional<Vec2> originalPosition;
    std::optional<Vec2> touchOffset;

    void setSprite(SpriteSource sprite);
    std::shared_ptr<Sprite> getSprite() const;

    bool onTouchBegan(float x, float y) override;
    void onTouchMoved(float x, float y) override;
    void onTouchEnded(float x, float y) override;
    bool setAttribute(const std::string& name, const AttributeValue& value) override;
    // Its sprite's picture.
    void describe(NodeFacts& facts) const override;

private:
    Vec2 toParentSpace(Vec2 worldPoint) const;
};

} // namespace sparkle

/*
 * Paints with a brush on an offscreen canvas. A touch updates scratchPoint and asks doScratch for
 * a dab, which erases the canvas directly or, in scratch-in mode, goes through dabIn and a
 * brush-sized texture. The order of preparation matters: scratchSprite and scratchOut first, then
 * setupScratch for the canvas and resetBrush for the brush, whose blend mode follows scratchOut.
 * Setting up does not draw the picture; reset puts the canvas in its starting state.
 */
#include "game/widgets/ScratchLayer.h"

#include "game/shell/Cclog.h"

#include <cmath>

namespace sparkle {

namespace {

// Blend pairs of the brush and the dab pieces. The pictures are premultiplied, so the
// straight-alpha pairs land on the compositor's modes: erase leaves destination x (1 - brush
// alpha); the mask writes the picture scaled by the alpha already in the target.
constexpr BlendFunc ERASE_BLEND{BlendFactor::Zero, BlendFactor::OneMinusSourceAlpha};
constexpr BlendFunc ALPHA_BLEND{BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha};
constexpr BlendFunc MASK_BLEND{BlendFactor::DestinationAlpha, BlendFactor::Zero};

// Rounds up to whole pixels but forgives float noise: 100.0005 gives 100, while 100.2 gives 101.
int pixelsFor(float points) {
    return static_cast<int>(std::ceil(points - 1e-3f));
}

} // namespace

std::shared_ptr<ScratchLayer> ScratchLayer::create() {
    return std::make_shared<ScratchLayer>();
}

ScratchLayer::ScratchLayer() {
    // Positioned by its centre, which the half-size offset in Layer::layout relies on.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
}

void ScratchLayer::setupScratch(bool doSetBrushSprite) {
    if (!scratchSprite) {
        cclog("ScratchLayer::setupScratch: no picture on layer tag %d", getTag());
        return;
    }
    const Size size = scratchSprite->getContentSize();
    setContentSize(size);
    if (!renderTexture) {
        renderTexture = EnhancedRenderTexture::create(pixelsFor(size.width), pixelsFor(size.height));
        renderTexture->setPosition(size.width / 2, size.height / 2);
        addChild(renderTexture);
    }
    // A caller that leaves this off has to call resetBrush itself before the first scratch-in dab,
    // since that is where the brush texture is made.
    if (doSetBrushSprite) {
        resetBrush(brushSprite);
    }
}

void ScratchLayer::resetBrush(std::shared_ptr<Sprite> brush) {
    brushSprite = std::move(brush);
    if (!brushSprite) {
        cclog("ScratchLayer::resetBrush: no brush on layer tag %d", getTag());
        return;
    }
    const Size size = brushSprite->getContentSize();
    const float scale = brushSprite->getScale();
    // The scale is read here once: a 40 x 40 brush at scale 0.5 gives 20 x 20. After rescaling the
    // brush, call resetBrush again.
    brushSize = Size{size.width * scale, size.height * scale};
    if (scratchOut) {
        // The mode is set on the sprite itself, so layers that share a brush share its mode too.
        // Erasing draws the brush straight onto the canvas and needs no brush texture.
        brushSprite->setBlendFunc(ERASE_BLEND);
        return;
    }
    brushSprite->setBlendFunc(ALPHA_BLEND);
    brushTexture = RenderTexture::create(std::max(1, pixelsFor(brushSize->width)),
                                         std::max(1, pixelsFor(brushSize->height)));
    brushTexture->getSprite()->setBlendFunc(ALPHA_BLEND);
}

// Without a canvas the answer is 1, the same as for a fully transparent one.
float ScratchLayer::getPercentageTransparent(float transparentAlpha) const {
    return renderTexture ? renderTexture->getPercentageTransparent(transparentAlpha) : 1.0f;
}

void ScratchLayer::reset() {
    if (!renderTexture) {
        cclog("ScratchLayer::reset: no canvas on layer tag %d", getTag());
        return;
    }
    if (!scratchOut) {
        renderTexture->clear(0, 0, 0, 0);
        return;
    }
    renderTexture->beginWithClear(0, 0, 0, 0);
    if (scratchSprite) {
        const Size size = getContentSize();
        // Centred on the layer, whose size setupScratch took from this picture, so that it covers
        // the canvas.
        scratchSprite->setPosition(size.width / 2, size.height / 2);
        renderTexture->drawNode(*scratchSprite);
    }
    renderTexture->end();
}

void ScratchLayer::doScratch() {
    if (!renderTexture || !brushSprite) {
        cclog("ScratchLayer::doScratch: no canvas or brush on layer tag %d", getTag());
        return;
    }
    if (!scratchOut) {
        dabIn();
        return;
    }
    // The erase blend multiplies what is there: a brush alpha of 0.25 leaves 0.75 of the canvas
    // after one dab and about 0.56 after two at the same place.
    brushSprite->setPosition(scratchPoint);
    renderTexture->begin();
    renderTexture->drawNode(*brushSprite);
    renderTexture->end();
}

// The brush-shaped piece of the picture under the dab is composed in the brush texture (brush
// alpha first, then the picture masked by it) and blended onto the canvas at the same place.
void ScratchLayer::dabIn() {
    if (!brushTexture || !brushSize || !scratchSprite || !scratchSprite->getTexture()) {
        cclog("ScratchLayer::doScratch: brush not prepared for painting on layer tag %d", getTag());
        return;
    }
    const auto& texture = scratchSprite->getTexture();
    const float height = texture->size().height;
    // Layer space counts y upwards, texture space downwards: in a picture 200 high, y = 50 becomes
    // 150, and a brush 40 high cuts out the rows from 130 to 170.
    const Vec2 texturePoint{scratchPoint.x, height - scratchPoint.y};
    const Rect piece{texturePoint.x - brushSize->width / 2, texturePoint.y - brushSize->height / 2,
                     brushSize->width, brushSize->height};
    auto masked = Sprite::createWithTexture(texture, piece);
    masked->setBlendFunc(MASK_BLEND);
    const Vec2 middle{brushSize->width / 2, brushSize->height / 2};
    brushSprite->setPosition(middle);
    masked->setPosition(middle);
    brushTexture->beginWithClear(0, 0, 0, 0);
    // The brush has to come first, because the masked picture is scaled by the alpha it finds in
    // the target; on the freshly cleared texture it would come out empty.
    brushTexture->drawNode(*brushSprite);
    brushTexture->drawNode(*masked);
    brushTexture->end();

    brushTexture->setPosition(scratchPoint);
    renderTexture->begin();
    renderTexture->drawNode(*brushTexture);
    renderTexture->end();
}

void ScratchLayer::tick() {
    if (DO_SCRATCH_IN_TICK && scratchBegan) {
        doScratch();
    }
}

void ScratchLayer::onEnterHook() {
    cclog("register scratch tick callback for layer tag %d", getTag());
    if (DO_SCRATCH_IN_TICK) {
        tickTimer_ = schedule([this](float) { tick(); }, 0);
    }
    Layer::onEnterHook();
}

void ScratchLayer::onExitHook() {
    cclog("unregister scratch tick callback for layer tag %d", getTag());
    if (tickTimer_) {
        unschedule(*tickTimer_);
        tickTimer_.reset();
    }
    // After this, scratch-in dabs are logged and skipped until resetBrush makes a new texture; the
    // canvas and its strokes stay.
    brushTexture.reset();
    Layer::onExitHook();
}

bool ScratchLayer::onTouchBegan(float x, float y) {
    scratchBegan = true;
    scratchPoint = convertToNodeSpace({x, y});
    if (!DO_SCRATCH_IN_TICK) {
        doScratch();
    }
    // The base decides whether the touch is taken, but the dab is already made by then, even if it
    // refuses.
    return Layer::onTouchBegan(x, y);
}

void ScratchLayer::onTouchMoved(float x, float y) {
    scratchPoint = convertToNodeSpace({x, y});
    if (!DO_SCRATCH_IN_TICK) {
        doScratch();
    }
    Layer::onTouchMoved(x, y);
}

// Makes no dab, so a stroke ends at the point of its last move.
void ScratchLayer::onTouchEnded(float x, float y) {
    scratchBegan = false;
    Layer::onTouchEnded(x, y);
}

bool ScratchLayer::setAttribute(const std::string& name, const AttributeValue& value) {
    if (name == "scratchOut") {
        // Changes only the flag; a brush prepared earlier keeps its blend mode until resetBrush
        // runs again.
        return attributeAs(value, scratchOut) || rejectAttribute(name);
    }
    return Layer::setAttribute(name, value);
}

} // namespace sparkle

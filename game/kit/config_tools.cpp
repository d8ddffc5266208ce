#include "game/kit/config_tools.h"

#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/shell/Cclog.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

// The members are references into the tool's store, so assigning through the returned struct, even
// a temporary one, changes what the tool keeps.
ToolBehaviourState toolBehaviourState(ToolLayer& tool) {
    NodeValues& values = tool.values();
    return {values.obtain<std::unique_ptr<Scribble>>("scribblePainter"),
            values.obtain<std::optional<unsigned>>("soundOnPickupHandle")};
}

namespace config_tools {
namespace detail {

void beginStroke(ToolLayer& tool, const std::weak_ptr<Sprite>& brush) {
    ToolBehaviourState state = toolBehaviourState(tool);
    // The first scratch behaviour of the tool makes the painter; the others share it.
    if (!state.scribblePainter) {
        // A brush that has already gone gives a painter with a null brush; stamp checks for that
        // and paints nothing.
        state.scribblePainter = Scribble::create(brush.lock());
    }
}

std::optional<Vec2> stampAlong(ToolLayer& tool, std::optional<Vec2> from, const Sprite* picture,
                               RenderTexture* canvas, bool erase, float opacity, bool eraseFirst) {
    ToolBehaviourState state = toolBehaviourState(tool);
    // Nothing stamped: the stroke starts afresh where it can stamp again (a surface shown later).
    if (!state.scribblePainter || !canvas || !tool.toolPoint) {
        return std::nullopt;
    }
    Scribble& painter = *state.scribblePainter;
    const auto& brush = painter.getBrush();
    if (!brush) {
        return std::nullopt;
    }
    static const std::shared_ptr<Sprite> noPicture = Sprite::create();
    const Sprite& source = picture ? *picture : *noPicture;
    const uint8_t brushOpacity = static_cast<uint8_t>(std::lround(255 * std::clamp(opacity, 0.0f, 1.0f)));
    const auto stampAt = [&](Vec2 point) {
        if (eraseFirst) {
            // Clear the spot first, so the new colour replaces the old instead of piling onto it.
            brush->setOpacity(0);
            painter.setBrushType(eScribbleBrushTypeEaser, false);
            painter.paint(source, *canvas, point);
        }
        brush->setOpacity(brushOpacity);
        painter.setBrushType(erase ? eScribbleBrushTypeEaser : eScribbleBrushTypeBrush, false);
        // Onto the cleared spot the paint is added: mixed, it would thin the colour it replaces
        // with itself wherever a soft edge passes twice.
        painter.setPaintBlend(eraseFirst ? ScribblePaintBlend::Add : ScribblePaintBlend::Mix);
        painter.paint(source, *canvas, point);
    };
    const Vec2 to = *tool.toolPoint;
    // A finger faster than the events would leave a trail of separate dabs: fill the stretch
    // between them at a fraction of the brush's size. A move shorter than that is one dab.
    const Size brushSize = brush->getContentSize();
    const float size = std::min(brushSize.width * std::abs(brush->getScaleX()),
                                brushSize.height * std::abs(brush->getScaleY()));
    const float spacing = std::max(1.0f, size * STROKE_DAB_SPACING);
    const int dabs =
        from ? std::max(1, static_cast<int>(std::ceil(std::hypot(to.x - from->x, to.y - from->y) / spacing)))
             : 1;
    for (int i = 1; i <= dabs; ++i) {
        if (i == dabs || !from) {
            stampAt(to);
        } else {
            const float t = static_cast<float>(i) / static_cast<float>(dabs);
            stampAt({from->x + (to.x - from->x) * t, from->y + (to.y - from->y) * t});
        }
    }
    return to;
}

void endStroke(ToolLayer& tool) {
    // With several scratch behaviours the first one to end frees the painter; resetting it again
    // in the others is harmless.
    toolBehaviourState(tool).scribblePainter.reset();
}

} // namespace detail

void withParticleAnimation(ToolLayer& tool, const std::string& particlePlist, Vec2 particlePosition,
                           int particleZ, const std::shared_ptr<Node>& particleLayer) {
    if (!particleLayer) {
        return;
    }
    auto emitter = ParticleSystem::create(particlePlist);
    // Free: emitted particles stay where they were born. Never scaled, which would break that.
    emitter->setPositionType(ParticlePositionType::Free);
    // Keeps the stream quiet until the tool is touched; touch began starts it with resetSystem.
    emitter->stopSystem();
    particleLayer->addChild(emitter, particleZ);
    // The layer owns the emitter through addChild. The tool's actions hold weak pointers, so they
    // don't keep either alive after the scene drops them.
    std::weak_ptr<ParticleSystem> weakEmitter = emitter;
    std::weak_ptr<Node> weakLayer = particleLayer;
    auto follow = [weakEmitter, weakLayer,
                   particlePosition](ToolLayer& sender) -> std::shared_ptr<ParticleSystem> {
        auto stream = weakEmitter.lock();
        auto layer = weakLayer.lock();
        if (!stream || !layer) {
            return nullptr;
        }
        // Goes from tool to world to layer coordinates, because the emitter is a child of the
        // layer and not of the tool.
        stream->setPosition(layer->convertToNodeSpace(sender.convertToWorldSpace(particlePosition)));
        return stream;
    };
    tool.addTouchBeganAction([follow](ToolLayer& sender, float, float) {
        if (auto stream = follow(sender)) {
            // follow has already moved the emitter, so the restarted stream begins at the tool and
            // not where the last touch ended.
            stream->resetSystem();
        }
    });
    tool.addTouchMovedAction([follow](ToolLayer& sender, float, float) { follow(sender); });
    tool.addTouchEndedAction([weakEmitter](ToolLayer&, float, float) {
        if (auto stream = weakEmitter.lock()) {
            stream->stopSystem();
        }
    });
}

void playSoundOnPickup(ToolLayer& tool, const std::string& sound, bool isLoop) {
    tool.addTouchBeganAction([sound, isLoop](ToolLayer& sender, float, float) {
        ToolBehaviourState state = toolBehaviourState(sender);
        // A touch lost without its end (a cancelled one on a bench) left its sound playing:
        // a looping one would otherwise never stop.
        if (state.soundOnPickupHandle) {
            AudioEngine::getInstance().stopEffect(*state.soundOnPickupHandle);
        }
        // There is one handle per tool, so a second sound behaviour on the same tool stops the
        // first one's sound at touch began.
        state.soundOnPickupHandle = AudioEngine::getInstance().playEffect(sound, isLoop);
    });
    tool.addTouchEndedAction([](ToolLayer& sender, float, float) {
        ToolBehaviourState state = toolBehaviourState(sender);
        if (state.soundOnPickupHandle) {
            AudioEngine::getInstance().stopEffect(*state.soundOnPickupHandle);
            // Clearing the handle keeps the next touch from stopping a sound that has already been
            // stopped.
            state.soundOnPickupHandle.reset();
        }
    });
}

void actionInsideArea(ToolLayer& tool, Rect areaRect, std::optional<Vec2> detectPoint,
                      InsideAction insideAction, const std::shared_ptr<Node>& areaSpace) {
    if (!insideAction) {
        return;
    }
    // Decided now, because later an expired weak pointer looks the same as no space at all. If the
    // space is gone the action is skipped, and the rectangle is not mistaken for world
    // coordinates.
    const bool inWorld = !areaSpace;
    std::weak_ptr<Node> weakSpace = areaSpace;
    tool.addTouchMovedAction(
        [areaRect, insideAction, inWorld, weakSpace](ToolLayer& sender, float x, float y) {
            if (!sender.toolPoint) {
                return;
            }
            Vec2 point = *sender.toolPoint;
            if (!inWorld) {
                auto space = weakSpace.lock();
                if (!space) {
                    return;
                }
                point = space->convertToNodeSpace(point);
            }
            if (areaRect.containsPoint(point)) {
                // The action receives the touch's own x and y, not the converted tool point that
                // was tested.
                insideAction(sender, x, y);
            }
        });
}

} // namespace config_tools

namespace toolsGet {

void logIndexOutOfRange(int index, size_t size) {
    cclog("toolsGet: index %d outside a list of %zu", index, size);
}

} // namespace toolsGet
} // namespace sparkle

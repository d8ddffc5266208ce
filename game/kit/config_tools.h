#pragma once
// Tool behaviours: each one only appends actions to a tool's touch chains, so behaviours stack
// on one tool in the order they were attached. Scratching strokes a surface's canvas through a
// brush painter shared by every scratch behaviour of the tool during a touch; the others run a
// particle stream, a sound, or an action inside an area while the tool is held.
//
// A scratch surface is any class with `scratchSprite` (the picture), `renderTexture` (the
// canvas) and `getPercentageTransparent(alpha)`, as the scratch layer has.

#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/widgets/ToolLayer.h"
#include "native/Scribble.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sparkle {

// What the behaviours keep on a tool between its touch events, in the tool's value store under
// the names "scribblePainter" and "soundOnPickupHandle": they live and die with the tool.
struct ToolBehaviourState {
    std::unique_ptr<Scribble>& scribblePainter;
    std::optional<unsigned>& soundOnPickupHandle;
};

// The tool's state, stored on first use.
ToolBehaviourState toolBehaviourState(ToolLayer& tool);

namespace config_tools {

using PercentageCallback = std::function<void(float transparentShare)>;
using InsideAction = std::function<void(ToolLayer& tool, float x, float y)>;

inline constexpr float DEFAULT_SCRATCH_OUT_OPACITY = 0.9f;
inline constexpr float DEFAULT_SCRATCH_IN_OPACITY = 1.0f;

// The dabs of a stroke lie at most this share of the brush's size apart.
inline constexpr float STROKE_DAB_SPACING = 0.25f;

namespace detail {
void beginStroke(ToolLayer& tool, const std::weak_ptr<Sprite>& brush);
// The stretch of a stroke from the last stamped point (none at the stroke's first move) to the
// tool point: dabs along it, the last on the tool point, none on the last stamped point again.
// With eraseFirst each spot is cleared before it is painted. Returns the point stamped last, or
// nothing when it could not stamp.
std::optional<Vec2> stampAlong(ToolLayer& tool, std::optional<Vec2> from, const Sprite* picture,
                               RenderTexture* canvas, bool erase, float opacity, bool eraseFirst);
void endStroke(ToolLayer& tool);
} // namespace detail

// The tool erases from (scratchOutOrNot) or paints into the surface where its tool point passes,
// in a continuous stroke however fast the finger goes. The callback hears the surface's
// transparent share at every touch end.
template <typename Surface>
void performScratch(ToolLayer& tool, const std::shared_ptr<Surface>& scratch, bool scratchOutOrNot,
                    const std::shared_ptr<Sprite>& brushSprite, PercentageCallback percentageCallback = {},
                    std::optional<float> scratchOpacity = std::nullopt, bool eraseOnScratch = false) {
    const float opacity =
        scratchOpacity.value_or(scratchOutOrNot ? DEFAULT_SCRATCH_OUT_OPACITY : DEFAULT_SCRATCH_IN_OPACITY);
    std::weak_ptr<Surface> weakScratch = scratch;
    std::weak_ptr<Sprite> weakBrush = brushSprite;
    // Where this behaviour's stroke last stamped; each behaviour of a tool keeps its own.
    auto lastStamp = std::make_shared<std::optional<Vec2>>();
    tool.addTouchBeganAction([weakBrush, lastStamp](ToolLayer& sender, float, float) {
        lastStamp->reset();
        detail::beginStroke(sender, weakBrush);
    });
    tool.addTouchMovedAction(
        [weakScratch, scratchOutOrNot, opacity, eraseOnScratch, lastStamp](ToolLayer& sender, float, float) {
            auto surface = weakScratch.lock();
            if (!surface) {
                return;
            }
            *lastStamp =
                detail::stampAlong(sender, *lastStamp, surface->scratchSprite.get(),
                                   surface->renderTexture.get(), scratchOutOrNot, opacity, eraseOnScratch);
        });
    tool.addTouchEndedAction([weakScratch, percentageCallback, lastStamp](ToolLayer& sender, float, float) {
        lastStamp->reset();
        detail::endStroke(sender);
        if (!percentageCallback) {
            return;
        }
        if (auto surface = weakScratch.lock()) {
            percentageCallback(surface->getPercentageTransparent(0.01f));
        }
    });
}

// A particle stream from `particlePosition` (tool coordinates) while the tool is held; emitted
// particles stay where they were born in `particleLayer`.
void withParticleAnimation(ToolLayer& tool, const std::string& particlePlist, Vec2 particlePosition,
                           int particleZ, const std::shared_ptr<Node>& particleLayer);

// The effect plays while the tool is held.
void playSoundOnPickup(ToolLayer& tool, const std::string& sound, bool isLoop);

// `insideAction` on every move whose tool point lies inside the rectangle. The rectangle is in
// world coordinates, as the tool point, or in those of `areaSpace` when given (a model layer),
// into which the tool point is then converted. `detectPoint` stays unused: the tool point decides.
void actionInsideArea(ToolLayer& tool, Rect areaRect, std::optional<Vec2> detectPoint,
                      InsideAction insideAction, const std::shared_ptr<Node>& areaSpace = nullptr);

} // namespace config_tools

namespace toolsGet {

// The element at the 1-based `index`; out of range gives the nearest end (and a log line), an
// empty list a default value.
template <typename T> T GetValueFormTable(const std::vector<T>& list, int index);

void logIndexOutOfRange(int index, size_t size);

template <typename T> T GetValueFormTable(const std::vector<T>& list, int index) {
    if (list.empty()) {
        logIndexOutOfRange(index, 0);
        return T{};
    }
    if (index < 1 || static_cast<size_t>(index) > list.size()) {
        logIndexOutOfRange(index, list.size());
        return index < 1 ? list.front() : list.back();
    }
    return list[static_cast<size_t>(index - 1)];
}

} // namespace toolsGet
} // namespace sparkle

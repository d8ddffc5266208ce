#pragma once
// The game's process-wide values: geometry and device classes, sound defaults, lifecycle hooks
// and the play state that scenes hand to one another. They are set once, in a fixed order,
// from what the platform reports; only the canvas is computed later, by the start-up.

#include "engine/math/Vec2.h"
#include "game/shell/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sparkle {

class Layer;
class Node;

// Geometry. Canvas values are zero until __G__setDesignResolutionSize runs.
inline Size __G__visibleSize;
inline Vec2 __G__visibleOrigin;
inline Vec2 __G__visibleCenter;
inline Size __G__frameSize; // pixels
inline bool __G__isOrientationLandscape = false;
inline Size __G__designResolutionSize;
inline Vec2 __G__canvasOrigin;
inline Size __G__canvasSize;
inline Vec2 __G__canvasCenter;
inline float __G__canvasScaleFactor = 0; // points per pixel

// Device classes.
inline bool __G__isDesktopPreview = false;
inline bool __G__isAndroid = false;
inline bool __G__isIPAD = false;
inline bool __G__isIPHONE = false;
inline bool __G__isIPHONE5 = false;

// Shell values.
inline std::string __G__AppStoreID;
inline float __G__defaultMusicVolume = 0.6f;
inline float __G__defaultEffectsVolume = 1.0f;
inline bool __G__isSoundMute = false;
inline bool __G__isBackground = false;
inline bool __G__isHomeInit = true;
inline std::function<void()> __G__onApplicationDidFinishLaunching;
inline std::function<void()> __G__onApplicationWillEnterForeground;
inline std::function<void()> __G__onApplicationDidEnterBackground;

// Play state. A filled hand-over slot holds a counted reference that keeps its layer alive
// until the receiving scene adopts it; clearing the slot gives the reference up.
inline int __G__characterId = 1;
inline int __G__sceneId = 1; // 1 spa, 2 makeup, 3 dress-up
inline std::shared_ptr<Layer> __G__makeup2dressupLayer;
inline std::shared_ptr<Layer> __G__makeup2dressupLayer1;
inline std::shared_ptr<Layer> __G__makeup2dressupLayer2;
inline std::shared_ptr<Layer> __G__dressup2showLayer;

// What the platform reports at start.
struct DeviceFacts {
    TargetDevice device = TargetDevice::DesktopPreview;
    Size visibleSize;
    Vec2 visibleOrigin;
    Size frameSize; // pixels
};

// Sets every value above in the game's initialisation order. `createMoreGamesFeed`, when given,
// runs at the feed's place in that order (it starts the first download at once).
void __G__initialiseGlobals(const DeviceFacts& facts, const std::function<void()>& createMoreGamesFeed = {});

// The same, with the geometry the director reports.
void __G__initialiseGlobals(TargetDevice device, const std::function<void()>& createMoreGamesFeed = {});

// Gives the director the design resolution (fixed width), takes the visible area that follows
// from it and computes the canvas from the visible and frame sizes.
void __G__setDesignResolutionSize(float width, float height);

// Sets the audio engine's volumes to silence or to the defaults, then records the state. Music
// keeps playing at volume 0 and effects are still started while muted.
void __G__soundMute(bool mute);

// Back to the start of play: character and activity 1, every hand-over slot released.
void __G__resetAllInstance();

// The rectangle of `contentSize` centred on `position`; scale and anchor play no part.
Rect __G__nodeRect(Vec2 position, Size contentSize);
Rect __G__nodeRect(const Node& node);

// Renders the node and its subtree into a picture of the canvas in pixels and saves it as a
// JPEG under `filename` in the writable directory: the file's full path, or none on failure.
std::optional<std::string> __G__saveImageFile(Node& node, const std::string& filename);

// Logs the node's content size, anchor point and position under a heading with `name`.
void logNodeGeometry(const Node& node, const std::string& name);

} // namespace sparkle

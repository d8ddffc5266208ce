#include "game/shell/Globals.h"

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/RenderTexture.h"
#include "game/shell/Cclog.h"

namespace sparkle {

void __G__initialiseGlobals(const DeviceFacts& facts, const std::function<void()>& createMoreGamesFeed) {
    // The log function and the error handler need no setting up: they are plain functions.
    __G__visibleSize = facts.visibleSize;
    __G__visibleOrigin = facts.visibleOrigin;
    __G__visibleCenter = {facts.visibleOrigin.x + facts.visibleSize.width / 2,
                          facts.visibleOrigin.y + facts.visibleSize.height / 2};
    __G__frameSize = facts.frameSize;
    __G__isOrientationLandscape = isOrientationLandscape(facts.frameSize);

    const DeviceFlags flags = deviceFlagsFor(facts.device, facts.frameSize);
    __G__isDesktopPreview = flags.isDesktopPreview;
    __G__isIPAD = flags.isIPAD;
    __G__isIPHONE = flags.isIPHONE;
    __G__isIPHONE5 = flags.isIPHONE5;

    // The three-way selectors first; Android replaces them below, once its flag is set.
    DeviceFlags threeWay = flags;
    threeWay.isAndroid = false;
    installDeviceSelector(DeviceSelector::forFlags(threeWay));

    __G__defaultMusicVolume = 0.6f;
    __G__defaultEffectsVolume = 1.0f;
    __G__isSoundMute = false;
    __G__AppStoreID.clear();

    if (createMoreGamesFeed) {
        createMoreGamesFeed();
    }

    __G__resetAllInstance();

    __G__onApplicationDidFinishLaunching = nullptr;
    __G__onApplicationWillEnterForeground = nullptr;
    __G__onApplicationDidEnterBackground = nullptr;
    __G__isBackground = false;

    __G__isAndroid = flags.isAndroid;
    if (__G__isAndroid) {
        installDeviceSelector(DeviceSelector::forFlags(flags));
    }
    __G__isHomeInit = true;
}

void __G__initialiseGlobals(TargetDevice device, const std::function<void()>& createMoreGamesFeed) {
    const Director& director = Director::instance();
    __G__initialiseGlobals(
        DeviceFacts{device, director.getVisibleSize(), director.getVisibleOrigin(), director.getFrameSize()},
        createMoreGamesFeed);
}

void __G__setDesignResolutionSize(float width, float height) {
    Director& director = Director::instance();
    // Android takes the iPhone 5 design on every screen; on one shorter than that design the
    // whole design is shown (bars at the sides), or the title and the next buttons would be cut.
    director.setDesignResolutionSize(
        width, height, __G__isAndroid ? ResolutionPolicy::ShowAll : ResolutionPolicy::FixedWidth);
    // Before a design resolution the visible area is the frame itself; from here on it is the
    // design width at the frame's proportions, and the scenes must see that area.
    __G__visibleSize = director.getVisibleSize();
    __G__visibleOrigin = director.getVisibleOrigin();
    __G__visibleCenter = {__G__visibleOrigin.x + __G__visibleSize.width / 2,
                          __G__visibleOrigin.y + __G__visibleSize.height / 2};
    const Canvas canvas = canvasFor({width, height}, __G__visibleSize, __G__frameSize);
    __G__designResolutionSize = canvas.designResolutionSize;
    __G__canvasOrigin = canvas.origin;
    __G__canvasSize = canvas.size;
    __G__canvasCenter = canvas.center;
    __G__canvasScaleFactor = canvas.scaleFactor;
}

void __G__soundMute(bool mute) {
    const SoundVolumes volumes = soundMuteVolumes(mute, __G__defaultMusicVolume, __G__defaultEffectsVolume);
    AudioEngine& audio = AudioEngine::getInstance();
    audio.setBackgroundMusicVolume(volumes.music);
    audio.setEffectsVolume(volumes.effects);
    __G__isSoundMute = mute;
}

void __G__resetAllInstance() {
    __G__characterId = 1;
    __G__sceneId = 1;
    __G__makeup2dressupLayer = nullptr;
    __G__makeup2dressupLayer1 = nullptr;
    __G__makeup2dressupLayer2 = nullptr;
    __G__dressup2showLayer = nullptr;
}

Rect __G__nodeRect(Vec2 position, Size contentSize) {
    return {position.x - contentSize.width / 2, position.y - contentSize.height / 2, contentSize.width,
            contentSize.height};
}

} // namespace sparkle

namespace sparkle {

Rect __G__nodeRect(const Node& node) {
    return __G__nodeRect(node.getPosition(), node.getContentSize());
}

std::optional<std::string> __G__saveImageFile(Node& node, const std::string& filename) {
    const ScreenshotPlan plan = screenshotPlanFor(__G__canvasSize, __G__canvasScaleFactor);
    const std::string path = FileUtils::getInstance().getWritablePath() + filename;
    if (plan.width <= 0 || plan.height <= 0) {
        cclog("cannot save %s: no canvas yet", path.c_str());
        return std::nullopt;
    }
    auto texture = RenderTexture::create(plan.width, plan.height);
    const float scaleX = node.getScaleX();
    const float scaleY = node.getScaleY();
    const Vec2 position = node.getPosition();
    node.setScale(plan.nodeScale);
    node.setPosition(plan.nodePosition);
    texture->begin();
    texture->drawNode(node);
    texture->end();
    node.setScaleX(scaleX);
    node.setScaleY(scaleY);
    node.setPosition(position);
    // A failed save is logged with its path by the render texture.
    if (!texture->saveToFile(path, ImageFormat::Jpeg)) {
        return std::nullopt;
    }
    return path;
}

void logNodeGeometry(const Node& node, const std::string& name) {
    const Size size = node.getContentSize();
    const Vec2 anchor = node.getAnchorPoint();
    const Vec2 position = node.getPosition();
    cclog("------%s------", name.c_str());
    cclog("contentSize: %.2f, %.2f", static_cast<double>(size.width), static_cast<double>(size.height));
    cclog("anchor point: %.2f, %.2f", static_cast<double>(anchor.x), static_cast<double>(anchor.y));
    cclog("position: %.2f, %.2f", static_cast<double>(position.x), static_cast<double>(position.y));
}

} // namespace sparkle

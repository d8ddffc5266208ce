/*
 * Builds a tree of layers from layout records. A table maps class names to factories;
 * Layer::layout looks up each record's class there, gives the new child its picture, size, place
 * and touch priority, and then runs layout on the child for the nested records. The table can
 * change at run time through registerLayerClass, so a class has to be registered before a layout
 * that names it.
 */
#include "game/widgets/Layout.h"

#include "game/shell/Cclog.h"
#include "game/widgets/ButtonLayer.h"
#include "game/widgets/ScratchLayer.h"
#include "game/widgets/ScrollLayer.h"
#include "game/widgets/SpriteLayer.h"
#include "game/widgets/ToolLayer.h"

#include <map>

namespace sparkle {

namespace {

std::map<std::string, LayerFactory>& registry() {
    // Built at the first call, so a class can be registered from another file's static initialiser
    // without depending on the order in which files are initialised.
    static std::map<std::string, LayerFactory> classes{
        {"Layer", [] { return Layer::create(); }},
        {"SpriteLayer", [] { return std::static_pointer_cast<Layer>(SpriteLayer::create()); }},
        {"ButtonLayer", [] { return std::static_pointer_cast<Layer>(ButtonLayer::create()); }},
        {"ScratchLayer", [] { return std::static_pointer_cast<Layer>(ScratchLayer::create()); }},
        {"ScrollLayer", [] { return std::static_pointer_cast<Layer>(ScrollLayer::create()); }},
        {"ToolLayer", [] { return std::static_pointer_cast<Layer>(ToolLayer::create()); }},
    };
    return classes;
}

} // namespace

LayoutRecord layoutRecord(std::string className, Vec2 corner, int z, int tag, int touch) {
    LayoutRecord r;
    r.className = std::move(className);
    r.x = corner.x;
    r.y = corner.y;
    r.z = z;
    r.tag = tag;
    r.touch = touch;
    return r;
}

void registerLayerClass(const std::string& className, LayerFactory factory) {
    registry()[className] = std::move(factory);
}

std::shared_ptr<Layer> createLayerOfClass(const std::string& className) {
    auto& classes = registry();
    auto it = classes.find(className);
    return it == classes.end() ? nullptr : it->second();
}

void Layer::layout(const std::vector<LayoutRecord>& records) {
    for (const auto& record : records) {
        auto child = createLayerOfClass(record.className);
        if (!child) {
            cclog("layout: unknown class %s for tag %d", record.className.c_str(), record.tag);
            continue;
        }
        std::shared_ptr<Sprite> picture;
        // When a record has both names, the image wins and the frame name is not read.
        if (record.image) {
            picture = Sprite::create(*record.image);
        } else if (record.spriteFrameName) {
            picture = Sprite::createWithSpriteFrameName(*record.spriteFrameName);
        }
        // Only these two exact classes take the picture; their subclasses do not.
        // The names may have been registered again: the cast checks what the factory made.
        if (picture && record.className == "SpriteLayer") {
            if (auto holder = std::dynamic_pointer_cast<SpriteLayer>(child)) {
                holder->setSprite(picture);
            }
        } else if (picture && record.className == "ButtonLayer") {
            if (auto button = std::dynamic_pointer_cast<ButtonLayer>(child)) {
                button->setStateSprite(picture, "normal");
                button->setState("normal");
            }
        }
        // Needs both dimensions; with one alone the child keeps the size it has, which is also the
        // size the placement below uses.
        if (record.width && record.height) {
            child->setContentSize({*record.width, *record.height});
        }
        // Centre-positioned classes get their lower-left corner at (x, y); a plain layer, placed
        // by its corner, lands half its size further up and right.
        const Size size = child->getContentSize();
        // A 100 x 40 child recorded at (10, 20) gets position (60, 40). The scale, set later, does
        // not enter into this.
        child->setPosition(record.x + size.width / 2, record.y + size.height / 2);
        if (record.color) {
            child->setColor(*record.color);
        }
        if (record.visible) {
            child->setVisible(*record.visible);
        }
        if (record.scale) {
            child->setScale(*record.scale);
        }
        addChild(child, record.z, record.tag);
        if (record.touch >= 0) {
            // The child already carries its priority when it enters the responder list, which is
            // kept in priority order.
            child->setTouchPriority(record.touch);
            addToTouchResponders(child);
        }
        // Applied after the record's own fields, so an attribute has the last word over them, and
        // before the nested children exist.
        child->applyAttributes(record.attributes);
        if (!record.layout.empty()) {
            child->layout(record.layout);
        }
    }
}

} // namespace sparkle

#pragma once
// Frame animation of a sprite: a list of sheet frames shown one after another, each for the
// same time.

#include "engine/actions/Action.h"

#include <memory>
#include <vector>

namespace sparkle {

class Sprite;
struct SpriteFrame;

struct Animation {
    std::vector<std::shared_ptr<SpriteFrame>> frames;
    float delayPerUnit = 0;

    static std::shared_ptr<Animation> create(std::vector<std::shared_ptr<SpriteFrame>> frames,
                                             float delayPerUnit);
    float duration() const { return delayPerUnit * static_cast<float>(frames.size()); }
};

enum class RestoreFrame { No, Yes };

// Lasts frames x delay. With RestoreFrame::Yes the sprite shows its earlier frame again when
// the animation ends or is stopped; by default the last frame stays. On a node that is no
// sprite it does nothing.
class Animate : public FiniteTimeAction {
public:
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation,
                                           RestoreFrame restore = RestoreFrame::No);
    Animate(std::shared_ptr<Animation> animation, RestoreFrame restore);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    std::shared_ptr<Animation> animation_;
    RestoreFrame restore_ = RestoreFrame::No;
    Sprite* sprite_ = nullptr;
    std::shared_ptr<SpriteFrame> original_;
    int shown_ = -1;
};

} // namespace sparkle

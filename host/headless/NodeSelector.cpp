/*
 * Turns selector text into a NodeSelector and finds the node it means in a live scene tree. The
 * search walks from the root in drawing order, working out each node's display state from its
 * parent's and gathering the matches in a list. Reading that list from the back gives the topmost
 * match first, and the count in the selector picks one. The point to touch is worked out
 * separately, from the found node's box and the screen's.
 */
#include "host/headless/NodeSelector.h"

#include "engine/scene/DrawState.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <charconv>

namespace sparkle {
namespace {

// The whole word must be consumed, so "12a" is refused, though `out` already holds 12 by then. A
// minus sign is accepted, which lets tags be negative and leaves range checks to the caller.
bool parseWhole(std::string_view word, int& out) {
    const char* end = word.data() + word.size();
    auto [rest, error] = std::from_chars(word.data(), end, out);
    return !word.empty() && error == std::errc() && rest == end;
}

struct Match {
    SeenNode seen;
    // It shows the picture of its parent, which matches too.
    bool repeatsParent = false;
};

// The selector's matches under `seen` (itself included) in drawing order: children below it
// first, then itself, then the others, as the renderer visits them.
void collectMatches(const NodeSelector& selector, const SeenNode& seen, bool seenMatches, bool repeatsParent,
                    std::vector<Match>& out) {
    // Visibility is inherited, so nothing below a hidden node can be shown and the whole branch is
    // skipped. Zero opacity does not stop the walk here; each node below is judged by its own
    // displayed opacity.
    if (!seen.visibleWithAncestors) {
        return;
    }
    const auto children = seen.node->getChildren();
    auto visitChild = [&](const std::shared_ptr<Node>& child) {
        const SeenNode childSeen = seeNode(child, &seen);
        const bool childMatches = childSeen.shown && matches(selector, childSeen);
        // The parent has to match as a whole: if it shows the same picture but fails on tag or
        // class, the child is counted in its own right.
        const bool repeats = selector.picture && seenMatches && childSeen.facts.picture == seen.facts.picture;
        collectMatches(selector, childSeen, childMatches, repeats, out);
    };
    size_t index = 0;
    // Relies on the children being sorted by z-order. With orders -2, -1, 0, 3 the first two are
    // visited before the node itself and the last two after it.
    for (; index < children.size() && children[index]->getZOrder() < 0; ++index) {
        visitChild(children[index]);
    }
    if (seenMatches) {
        out.push_back({seen, repeatsParent});
    }
    for (; index < children.size(); ++index) {
        visitChild(children[index]);
    }
}

} // namespace

Result<NodeSelector> parseNodeSelector(std::string_view text) {
    NodeSelector selector;
    selector.text = std::string(text);
    std::string_view terms = text;
    // The last "#" splits off the count, so "picture=a#b#2" asks for the second match of picture
    // "a#b".
    if (const size_t hash = text.rfind('#'); hash != std::string_view::npos) {
        const std::string_view count = text.substr(hash + 1);
        if (!parseWhole(count, selector.index) || selector.index < 1) {
            return Error{"#K must be a whole number, 1 or more: '#" + std::string(count) + "'"};
        }
        terms = text.substr(0, hash);
    }
    if (terms.empty()) {
        return Error{"expected picture=NAME, tag=N or class=NAME"};
    }
    size_t start = 0;
    // With `<=`, a trailing comma gives one more, empty term, which is refused below: "tag=3," has
    // size 6 and its last pass starts at 6. Without the comma, "tag=3" has size 5 and `start`
    // becomes 6, ending the loop.
    while (start <= terms.size()) {
        size_t end = terms.find(',', start);
        if (end == std::string_view::npos) {
            end = terms.size();
        }
        const std::string_view term = terms.substr(start, end - start);
        start = end + 1;
        const size_t equals = term.find('=');
        const std::string_view key = term.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : term.substr(equals + 1);
        if (equals == std::string_view::npos || (key != "picture" && key != "tag" && key != "class")) {
            return Error{"expected picture=NAME, tag=N or class=NAME, got '" + std::string(term) + "'"};
        }
        if (value.empty()) {
            return Error{std::string(key) + " has no value"};
        }
        // A key given twice keeps its last value.
        if (key == "picture") {
            selector.picture = std::string(value);
        } else if (key == "class") {
            selector.className = std::string(value);
        } else {
            int tag = 0;
            if (!parseWhole(value, tag)) {
                return Error{"tag is not a whole number: '" + std::string(value) + "'"};
            }
            selector.tag = tag;
        }
    }
    return selector;
}

SeenNode seeNode(const std::shared_ptr<Node>& node, const SeenNode* parent) {
    SeenNode seen;
    seen.node = node;
    node->describe(seen.facts);
    // The drawing traversal's own rule decides the displayed opacity.
    DrawState parentState;
    parentState.opacity = parent ? parent->opacity : 255;
    seen.opacity = node->childState(parentState).opacity;
    seen.visibleWithAncestors = node->isVisible() && (parent == nullptr || parent->visibleWithAncestors);
    seen.shown = seen.visibleWithAncestors && seen.opacity > 0;
    const Size size = node->getContentSize();
    seen.box = node->nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
    return seen;
}

// Terms that are not set are passed over and the rest must all hold. Whether the node is shown is
// not tested here; the search does that before asking.
bool matches(const NodeSelector& selector, const SeenNode& node) {
    if (selector.tag && node.node->getTag() != *selector.tag) {
        return false;
    }
    if (selector.className && node.facts.className != *selector.className) {
        return false;
    }
    if (selector.picture && node.facts.picture != *selector.picture) {
        return false;
    }
    return true;
}

// A box from x = -20 to 60 on a screen from 0 to 100 is cut to 0..60 and aimed at x = 30. Boxes
// that only touch the screen's edge, or have no size, still give a point, as the comparison is
// strict.
std::optional<Vec2> aimPoint(const Rect& box, const Rect& screen) {
    const float left = std::max(box.minX(), screen.minX());
    const float right = std::min(box.maxX(), screen.maxX());
    const float bottom = std::max(box.minY(), screen.minY());
    const float top = std::min(box.maxY(), screen.maxY());
    if (left > right || bottom > top) {
        return std::nullopt;
    }
    return Vec2{(left + right) / 2, (bottom + top) / 2};
}

std::optional<SeenNode> findShownNode(const std::shared_ptr<Node>& root, const NodeSelector& selector) {
    if (!root) {
        return std::nullopt;
    }
    const SeenNode rootSeen = seeNode(root, nullptr);
    std::vector<Match> found;
    collectMatches(selector, rootSeen, rootSeen.shown && matches(selector, rootSeen), false, found);
    int remaining = selector.index;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        // Repeats are passed over without using up the count. For matches drawn as A, B, B's own
        // sprite, C and an index of 2, C takes the first count, the sprite is skipped and B is
        // returned.
        if (!it->repeatsParent && --remaining == 0) {
            return it->seen;
        }
    }
    return std::nullopt;
}

} // namespace sparkle

/*
 * Ignores the texts and passes a non-empty callback to the poster, or runs it directly when there
 * is none.
 */
#include "native/MessageBox.h"

#include <utility>

namespace sparkle {

void ClosingMessageBoxPresenter::show(const std::string&, const std::string&, const std::string&,
                                      std::function<void()> closed) {
    if (!closed) {
        return;
    }
    if (post_) {
        post_(std::move(closed));
    } else {
        closed();
    }
}

} // namespace sparkle

#pragma once

#include "widgets/Theme.h"

#include <functional>
#include <memory>

namespace quilmar {

// A window built the first time it is asked for and kept from then on, so that starting the
// program builds no more than the window it shows. Once built, the window is wired (its
// signals connected) and takes the theme in use, as if it had been there when it was applied.
template <typename Window>
class LazyWindow {
public:
    using Build = std::function<std::unique_ptr<Window>()>;
    using Wire = std::function<void(Window&)>;

    LazyWindow(TTheme& theme, Build build, Wire wire = {})
        : theme_(theme), build_(std::move(build)), wire_(std::move(wire)) {}

    Window& get() {
        if (!window_) {
            window_ = build_();
            if (wire_) {
                wire_(*window_);
            }
            theme_.colourLateWindows();
        }
        return *window_;
    }
    Window& operator*() { return get(); }
    Window* operator->() { return &get(); }

private:
    TTheme& theme_;
    Build build_;
    Wire wire_;
    std::unique_ptr<Window> window_;
};

}  // namespace quilmar

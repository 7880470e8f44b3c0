// One event from the outside world: pointer, text, key or app lifecycle. Pointer positions
// are screen pixels with the origin at the top-left corner and y growing downwards.
#pragma once

#include <string>

namespace bg::platform {

enum class Key { None, Backspace, Enter, Escape };

struct Event {
    enum class Type {
        PointerDown,
        PointerMoved,  // while held: the finger or the mouse with its button down
        PointerUp,
        TextTyped,      // `text` holds the typed UTF-8 characters
        KeyPressed,     // `key` says which
        Paused,         // the app went to the background
        Resumed,        // the app came back
        QuitRequested,  // the window closed or the system asks the app to end
        Resized,        // `width` x `height` pixels, `pixelRatio` pixels per point
    };

    Type type = Type::PointerDown;
    float x = 0.0f;
    float y = 0.0f;
    Key key = Key::None;
    std::string text;
    int width = 0;
    int height = 0;
    float pixelRatio = 1.0f;
};

}  // namespace bg::platform

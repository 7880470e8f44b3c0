// The browser build's RtlShaper (the desktop's uses FriBidi, which the browser lacks).
#include "game/RtlShaper.h"
#include "platform/web/UnicodeShaper.h"

namespace bg {

std::string RtlShaper::Shape(std::string_view text) {
    return platform::web::UnicodeShaper::Shape(text);
}

}  // namespace bg

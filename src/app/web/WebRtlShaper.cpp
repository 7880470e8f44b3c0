// The browser build's RtlShaper (the desktop's uses FriBidi, which the browser lacks).
#include "backends/web/UnicodeShaper.h"
#include "game/RtlShaper.h"

namespace bg {

std::string RtlShaper::Shape(std::string_view text) {
    return platform::web::UnicodeShaper::Shape(text);
}

}  // namespace bg

// FriBidiShaper: the desktop's right-to-left shaper (platform/TextShaper.h) over FriBidi's
// Arabic joining and shaping and its bidirectional algorithm.
#pragma once

#include <string>
#include <string_view>

#include "platform/TextShaper.h"

namespace bg::platform::desktop {

class FriBidiShaper final : public TextShaper {
public:
    std::string Shape(std::string_view text) const override;
};

}  // namespace bg::platform::desktop

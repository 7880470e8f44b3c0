// Where a label's text sits in its rectangle.
#pragma once

namespace bg::engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextAlignment {
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
};

}  // namespace bg::engine

// LanguageHelper: localised texts for display. Both operations shape their result for
// right-to-left display when the current language is Arabic or Persian. No state of its
// own: it reads the current Localization (texts come back as their keys when none is set).
#pragma once

#include <string>

namespace bg {

class LanguageHelper {
public:
    // The text for key `s` in the current language, shaped when right-to-left.
    static std::string GetTextValue(const std::string& s);
    // `s` shaped when the current language is right-to-left, else `s` unchanged.
    static std::string JoinText(const std::string& s);
    // The current language code, lower-cased, begins with "ar" or "fa".
    static bool IsRightToLeft();
};

}  // namespace bg

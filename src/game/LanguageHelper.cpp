/*
 * Consults the current Localization on each call, so a language switch shows from the next text
 * fetched.
 */
#include "game/LanguageHelper.h"

#include "game/Localization.h"
#include "game/RtlShaper.h"

namespace bg {

bool LanguageHelper::IsRightToLeft() {
    const Localization* localization = Localization::Current();
    if (localization == nullptr) {
        return false;
    }
    const std::string& code = localization->CurrentCode();
    auto startsWith = [&code](char a, char b) {
        // Bit 0x20 lower-cases an ASCII letter, so "AR" matches 'a', 'r'; the size test guards the
        // code that is empty until SwitchLanguage.
        return code.size() >= 2 && (code[0] | 0x20) == a && (code[1] | 0x20) == b;
    };
    return startsWith('a', 'r') || startsWith('f', 'a');
}

std::string LanguageHelper::GetTextValue(const std::string& s) {
    Localization* localization = Localization::Current();
    return JoinText(localization != nullptr ? localization->GetText(s) : s);
}

std::string LanguageHelper::JoinText(const std::string& s) {
    return IsRightToLeft() ? RtlShaper::Shape(s) : s;
}

}  // namespace bg

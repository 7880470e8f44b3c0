/*
 * Lets the ad layer read the game's texts through two callbacks that consult `texts` on each call,
 * with "en" replacing an empty code.
 */
#include "game/online/GameAdLanguage.h"

#include "game/LanguageHelper.h"

namespace bg {

AdLanguage GameAdLanguage(LanguageHelper& texts) {
    return AdLanguage{
        .text = [&texts](const std::string& key) { return texts.GetTextValue(key); },
        .code =
            [&texts] {
                return texts.LanguageCode().empty() ? std::string("en") : texts.LanguageCode();
            },
    };
}

}  // namespace bg

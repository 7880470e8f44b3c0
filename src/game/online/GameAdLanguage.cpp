/*
 * Builds the pair of callables through which the ad and consent screens read the game's language.
 * Both look the language up each time they are called and store nothing, so a later change of
 * language shows in the next call.
 */
#include "game/online/GameAdLanguage.h"

#include "game/LanguageHelper.h"
#include "game/Localization.h"

namespace bg {

AdLanguage GameAdLanguage() {
    return AdLanguage{
        .text = [](const std::string& key) { return LanguageHelper::GetTextValue(key); },
        .code =
            [] {
                // There may be no current localization, or one whose code is still empty; both
                // cases answer "en", so the caller never receives an empty code.
                const Localization* localization = Localization::Current();
                return localization != nullptr && !localization->CurrentCode().empty()
                           ? localization->CurrentCode()
                           : std::string("en");
            },
    };
}

}  // namespace bg

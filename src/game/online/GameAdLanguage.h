// GameAdLanguage: the ad and consent screens' view of the game's language, the texts of its
// language files (shaped like every other text of the game) and the current language code.
#pragma once

#include "ads/AdLanguage.h"

namespace bg {

class LanguageHelper;

// `texts` must outlive what is returned.
AdLanguage GameAdLanguage(LanguageHelper& texts);

}  // namespace bg

// PrivacyPage: the privacy policy at GET /privacy, a page the server writes itself in every
// language the game has. The language is the "lang" query parameter when it names one of
// them, else the most preferred of the request's Accept-Language header, else English.
// Either only ever selects one of the compiled-in texts: nothing a request says reaches the
// file system.
#pragma once

#include <string_view>

#include "server/http/ApiResponse.h"
#include "server/privacy/PrivacyTexts.h"

namespace bg::server {

class PrivacyPage {
public:
    static constexpr std::string_view kPath = "/privacy";

    // The texts for a request with this query string (without '?') and Accept-Language.
    static const PrivacyTexts& Choose(std::string_view query, std::string_view acceptLanguage);
    // The whole answer: the page, its language and its caching rules.
    static ApiResponse Serve(std::string_view query, std::string_view acceptLanguage);
};

}  // namespace bg::server

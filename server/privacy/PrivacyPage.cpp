/*
 * Builds the privacy policy response: it picks one language's texts, renders them as an HTML
 * document and attaches the headers. Serve calls Choose, which tries the "lang" query value first,
 * then the Accept-Language header, then the first entry of AllPrivacyTexts. Both request inputs go
 * through Find, which returns a pointer into that table or null, so Render writes only table data
 * and literals, not request characters. The parsing helpers work on views into the caller's
 * strings, and no state is kept between requests.
 */
#include "server/privacy/PrivacyPage.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace bg::server {

namespace {

// Inline style only: the page loads nothing, and its policy says so.
constexpr const char* kSecurityPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";

// Render writes this into the style element without escaping, so it must not contain a closing
// style tag. The policy above allows inline style but no fetched resources, so a url() for an
// image or font would be blocked by the browser. The link gap uses margin-inline-end, which
// follows the page's dir attribute: it falls on the right in English and on the left in Arabic.
constexpr const char* kStyle =
    "body{margin:0;background:#f4efe6;color:#2b2118;font:17px/1.55 system-ui,sans-serif}"
    "main{max-width:42rem;margin:0 auto;padding:1.5rem 1.25rem 3rem}"
    "h1{font-size:1.7rem;margin:.5rem 0 1rem;color:#5a3416}"
    "h2{font-size:1.15rem;margin:1.6rem 0 .4rem;color:#5a3416}"
    "p{margin:0}nav{margin-top:2.5rem;font-size:.95rem;line-height:2}"
    "nav a{color:#1f5c3a;margin-inline-end:.9rem;white-space:nowrap}";

// Plain range checks keep the answer independent of the process locale. They also work for
// negative char values, which UTF-8 bytes can have and which std::isalpha must not be given.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Shifts only A to Z: 'P' is 80, and 80 - 65 + 97 gives 112, which is 'p'. The arithmetic is done
// in int, hence the cast. Other bytes come back unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Narrows the view from both ends without copying, so the result still points into the caller's
// characters. Only spaces and tabs are dropped, and text made of nothing else comes back empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The texts whose code is the primary subtag of `tag` ("pt-BR" and "PT" give "pt"); none
// for anything that is not a language tag of ASCII letters, digits and '-' or '_'.
const PrivacyTexts* Find(std::string_view tag) {
    // Without a separator, end is npos and substr then takes the whole tag, so "de" is its own
    // primary subtag. With "pt-BR", end is 2 and primary is "pt".
    const std::size_t end = tag.find_first_of("-_");
    const std::string_view primary = tag.substr(0, end);
    // An empty value, as from "lang=", and the wildcard "*" of Accept-Language both stop here
    // because their primary part is shorter than two characters. The cap on the whole tag also
    // bounds the scan below.
    if (primary.size() < 2 || primary.size() > 8 || tag.size() > 35) {
        return nullptr;
    }
    // The whole tag is checked, not just the part that is compared, so "de-%41" is refused
    // although its primary subtag "de" is in the table.
    for (const char c : tag) {
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '_') {
            return nullptr;
        }
    }
    for (const PrivacyTexts& texts : AllPrivacyTexts()) {
        // Equal lengths are needed twice over: they stop "deu" from matching "de" by its start,
        // and they keep the index into texts.code in range in the loop below.
        if (texts.code.size() != primary.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < primary.size() && same; ++i) {
            // Only the request's side is lowered, so a code in the table has to be written in
            // lower case; an entry with the code "PT" would never be found.
            same = Lower(primary[i]) == texts.code[i];
        }
        if (same) {
            // The pointer refers to the table entry itself, not to the loop's copy of anything, so
            // it stays valid after the return.
            return &texts;
        }
    }
    return nullptr;
}

// The value of `name` in a query string ("a=1&lang=de"), if it is given.
std::optional<std::string_view> QueryValue(std::string_view query, std::string_view name) {
    // Takes one "&"-separated pair per round and stops at the first match, so "lang=xx&lang=de"
    // yields "xx". Names are compared with case and nothing is percent-decoded. For "a=1&lang=de"
    // the first round drops "a=1" and the second returns "de" as a view into the query.
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // The size test comes first because it keeps pair[name.size()] in range. Requiring '='
        // right after the name rejects "language=de" when looking for "lang". A bare "lang" is
        // skipped too, while "lang=" gives an empty value rather than none.
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
            pair[name.size()] == '=') {
            return pair.substr(name.size() + 1);
        }
        // The npos test ends the loop: npos + 1 wraps to 0, so without it substr would return the
        // same query again and the loop would never finish. A trailing '&' is fine, since substr
        // may start exactly at the end and gives an empty view.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    return std::nullopt;
}

// A weight "q=0.8" of an Accept-Language entry: 0..1, 1 when absent, -1 when malformed.
double Weight(std::string_view parameters) {
    // Spaces around the weight are dropped first, so "en; q=0.8" reads the same as "en;q=0.8".
    parameters = Trim(parameters);
    if (parameters.empty()) {
        return 1.0;
    }
    // At least three characters are needed, the two of "q=" and one of the number; this also keeps
    // the two index reads in range. The letter may be upper or lower case.
    if (parameters.size() < 3 || Lower(parameters[0]) != 'q' || parameters[1] != '=') {
        return -1.0;
    }
    // strtod reads up to a terminating zero, which a view into the middle of a header does not
    // have, so the number is copied into a string of its own.
    const std::string number(parameters.substr(2));
    char* end = nullptr;
    const double q = std::strtod(number.c_str(), &end);
    // The first test demands that strtod used every character, so "0.8x" is malformed. The range
    // is written as a negated "inside" test because comparisons with NaN are false: "q=nan" is
    // refused here, whereas "q < 0 || q > 1" would let it through.
    if (end != number.c_str() + number.size() || !(q >= 0.0 && q <= 1.0)) {
        return -1.0;
    }
    return q;
}

// The entry of Accept-Language ("fr-CH, fr;q=0.9, en;q=0.8") with the highest weight
// above 0 that the page has, the earlier one among equals.
const PrivacyTexts* FromAcceptLanguage(std::string_view header) {
    const PrivacyTexts* best = nullptr;
    // Starting at 0 with a strict comparison below does three jobs: an entry with q=0 is never
    // chosen, a malformed one with -1 is ignored, and a later entry of equal weight does not
    // replace an earlier one.
    double bestWeight = 0.0;
    while (!header.empty()) {
        const std::size_t comma = header.find(',');
        const std::string_view entry = header.substr(0, comma);
        // The rest is cut off before the entry is examined. That is sound because entry views the
        // underlying characters, not the header variable. As in QueryValue, npos must be handled
        // apart, or npos + 1 would restart at the beginning.
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        const std::size_t semicolon = entry.find(';');
        const double weight =
            semicolon == std::string_view::npos ? 1.0 : Weight(entry.substr(semicolon + 1));
        // Languages the page lacks give null and are passed over whatever their weight: "xx,
        // en;q=0.5, de;q=0.7" first takes English at 0.5 and then German at 0.7. In "fr-CH,
        // fr;q=0.9" the first entry already gives French at 1, so the second changes nothing.
        const PrivacyTexts* texts = Find(Trim(entry.substr(0, semicolon)));
        if (texts != nullptr && weight > bestWeight) {
            best = texts;
            bestWeight = weight;
        }
    }
    return best;
}

// Appends text so that it shows literally both between tags and inside quoted attributes. Each
// input character is looked at once and the output is not read again, so the '&' of an inserted
// "&lt;" is not escaped a second time. The French "l'appareil" becomes "l&#39;appareil".
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            // Bytes of multi-byte UTF-8 characters end up here too. None of them can equal an
            // ASCII character, so copying byte by byte keeps Greek or Arabic text intact.
            default:
                out += c;
        }
    }
}

// Joins fixed markup and the chosen texts in document order. Titles, headings, bodies and language
// names go through AppendEscaped, so markup put in them would appear as visible text. The language
// codes are written as they are, inside attributes, and therefore have to stay plain letters.
std::string Render(const PrivacyTexts& texts) {
    std::string page;
    // Only saves reallocations while the page grows; a longer page still works.
    page.reserve(8192);
    page += "<!doctype html>\n<html lang=\"";
    page += texts.code;
    // Each alternative begins with the quote that closes the lang attribute opened above. The dir
    // attribute sets the base direction of the whole page.
    page += texts.rightToLeft ? "\" dir=\"rtl\">" : "\" dir=\"ltr\">";
    page +=
        "<head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
    AppendEscaped(page, texts.title);
    page += "</title><style>";
    page += kStyle;
    page += "</style></head><body><main><h1>";
    AppendEscaped(page, texts.title);
    page += "</h1><p>";
    AppendEscaped(page, texts.intro);
    page += "</p>";
    for (const PrivacySection& section : texts.sections) {
        page += "<h2>";
        AppendEscaped(page, section.heading);
        page += "</h2><p>";
        AppendEscaped(page, section.body);
        page += "</p>";
    }
    page += "<nav>";
    // The chosen language is listed as well, so the row of links is the same on each page and
    // follows the table's order.
    for (const PrivacyTexts& other : AllPrivacyTexts()) {
        // A link with only a query keeps the current path, so the page does not need to know where
        // it is served. The value comes back through QueryValue and Find, and takes precedence
        // over the browser's own language preference.
        page += "<a href=\"?lang=";
        page += other.code;
        page += "\" hreflang=\"";
        page += other.code;
        // hreflang describes the page behind the link, while lang describes the link's own text,
        // since each name is written in its own language.
        page += "\" lang=\"";
        page += other.code;
        page += "\">";
        AppendEscaped(page, other.languageName);
        // The space after the link matters: the style forbids breaks inside a link, so the gaps
        // between links are where the row can wrap.
        page += "</a> ";
    }
    page += "</nav></main></body></html>\n";
    return page;
}

}  // namespace

// A "lang" value that names no known language does not end the search: "lang=xx" with the header
// "de" gives German. The returned reference is to an entry of the static table, so it outlives the
// request and both arguments. The last step calls front(), which requires a table that is not
// empty and makes its first entry the default language.
const PrivacyTexts& PrivacyPage::Choose(std::string_view query, std::string_view acceptLanguage) {
    if (const auto lang = QueryValue(query, "lang")) {
        if (const PrivacyTexts* texts = Find(*lang)) {
            return *texts;
        }
    }
    if (const PrivacyTexts* texts = FromAcceptLanguage(acceptLanguage)) {
        return *texts;
    }
    return AllPrivacyTexts().front();
}

// Answers 200 whatever the arguments hold, since Choose has a result for empty or malformed input
// as well.
ApiResponse PrivacyPage::Serve(std::string_view query, std::string_view acceptLanguage) {
    const PrivacyTexts& texts = Choose(query, acceptLanguage);
    ApiResponse response(200, Render(texts), "text/html; charset=utf-8");
    // "public" lets shared caches keep the page, and the same URL can give different languages, so
    // Vary is needed to stop a cache from handing one reader's language to another. The query
    // needs no such entry because it is part of the URL. With a max-age of 3600 seconds, a changed
    // text can take up to an hour to reach someone who has the old page cached.
    response.headers = {
        {"Content-Language", std::string(texts.code)}, {"Vary", "Accept-Language"},
        {"Cache-Control", "public, max-age=3600"},     {"Content-Security-Policy", kSecurityPolicy},
        {"X-Content-Type-Options", "nosniff"},         {"Referrer-Policy", "no-referrer"},
    };
    return response;
}

}  // namespace bg::server

// The privacy policy the real server process writes at /privacy: one page for every
// language the game has, the choice by the "lang" query or Accept-Language with English
// as the fallback, language codes that are never more than a choice among the pages, and
// the page staying the server's own when a web root is served too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HttpClient.h"
#include "ServerProcess.h"

namespace bg::server::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> GameLanguages() {
    std::vector<std::string> codes;
    for (const auto& entry : fs::directory_iterator(BG_LANGUAGE_FOLDER)) {
        if (entry.path().extension() == ".json") {
            codes.push_back(entry.path().stem().string());
        }
    }
    return codes;
}

class PrivacyPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        webRoot_ = fs::temp_directory_path() / ("bg-privacy-site-" + std::to_string(::getpid()));
        fs::create_directories(webRoot_);
        std::ofstream(webRoot_ / "index.html") << "the game's page";
        server_ = std::make_unique<ServerProcess>(
            std::getenv("BG_SERVER_BINARY"),
            std::vector<std::string>{"--threads", "1", "--web-root", webRoot_.string()});
    }
    static void TearDownTestSuite() {
        EXPECT_EQ(server_->Stop(), 0);
        server_.reset();
        fs::remove_all(webRoot_);
    }

    // GET `target` with an Accept-Language header (none when empty).
    HttpAnswer Get(const std::string& target, const std::string& acceptLanguage = "") const {
        std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!acceptLanguage.empty()) {
            request += "Accept-Language: " + acceptLanguage + "\r\n";
        }
        return HttpClient(server_->Port()).SendRaw(request + "Connection: close\r\n\r\n");
    }

    static std::unique_ptr<ServerProcess> server_;
    static fs::path webRoot_;
};

std::unique_ptr<ServerProcess> PrivacyPageTest::server_;
fs::path PrivacyPageTest::webRoot_;

TEST_F(PrivacyPageTest, EveryLanguageOfTheGameHasItsOwnPage) {
    const std::vector<std::string> codes = GameLanguages();
    ASSERT_EQ(codes.size(), 11u);
    std::set<std::string> titles;
    for (const std::string& code : codes) {
        for (const HttpAnswer& page : {Get("/privacy?lang=" + code), Get("/privacy", code)}) {
            ASSERT_EQ(page.status, 200) << code;
            EXPECT_EQ(page.headers.at("Content-Type"), "text/html; charset=utf-8");
            EXPECT_EQ(page.headers.at("Content-Language"), code);
            EXPECT_EQ(page.headers.at("Vary"), "Accept-Language");
            const bool rtl = code == "ar" || code == "fa";
            EXPECT_NE(page.body.find("<html lang=\"" + code + "\" dir=\"" + (rtl ? "rtl" : "ltr") +
                                     "\">"),
                      std::string::npos)
                << code;
            // A link to every other language, and nothing the page would have to load.
            for (const std::string& other : codes) {
                EXPECT_NE(page.body.find("href=\"?lang=" + other + "\""), std::string::npos);
            }
            EXPECT_EQ(page.body.find("<script"), std::string::npos);
            EXPECT_EQ(page.body.find("src="), std::string::npos);
        }
        const HttpAnswer page = Get("/privacy?lang=" + code);
        const std::size_t start = page.body.find("<title>") + 7;
        titles.insert(page.body.substr(start, page.body.find("</title>") - start));
    }
    EXPECT_EQ(titles.size(), codes.size()) << "a language shows another's title";
}

TEST_F(PrivacyPageTest, ChoosesByQueryThenAcceptLanguageThenEnglish) {
    struct Case {
        const char* target;
        const char* acceptLanguage;
        const char* language;
    };
    const Case cases[] = {
        {"/privacy", "", "en"},
        {"/privacy?lang=nl", "", "en"},  // a language the game does not have
        {"/privacy?lang=pt-BR", "", "pt"},
        {"/privacy?lang=DE", "", "de"},
        {"/privacy?lang=xx", "ru", "ru"},           // an unknown query leaves the header
        {"/privacy?lang=es", "ru", "es"},           // the query wins
        {"/privacy?theme=dark&lang=tr", "", "tr"},  // among other parameters
        {"/privacy", "fr-CH, fr;q=0.9, en;q=0.8", "fr"},
        {"/privacy", "nl, de;q=0.5, en;q=0.3", "de"},
        {"/privacy", "en;q=0.2, it;q=0.7", "it"},
        {"/privacy", "de;q=0, el", "el"},  // q=0 means "not this one"
        {"/privacy", "tr;q=abc, fa;q=0.4", "fa"},
        {"/privacy", "*", "en"},
        {"/privacy", "nl, sv", "en"},
        // Codes that try to be paths only ever pick among the pages.
        {"/privacy?lang=../../../../etc/passwd", "", "en"},
        {"/privacy?lang=%2e%2e%2fen", "", "en"},
        {"/privacy?lang=en/../../ar", "", "en"},
        {"/privacy?lang=ar%00", "", "en"},
        {"/privacy", "../de, /etc/passwd;q=1", "en"},
    };
    for (const Case& c : cases) {
        const HttpAnswer page = Get(c.target, c.acceptLanguage);
        ASSERT_EQ(page.status, 200) << c.target << " / " << c.acceptLanguage;
        EXPECT_EQ(page.headers.at("Content-Language"), c.language)
            << c.target << " / " << c.acceptLanguage;
    }
}

TEST_F(PrivacyPageTest, StaysTheServersOwnBesideTheWebRoot) {
    const HttpAnswer page = Get("/privacy");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Privacy policy"), std::string::npos);
    EXPECT_EQ(page.headers.at("X-Content-Type-Options"), "nosniff");
    EXPECT_NE(page.headers.at("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
    EXPECT_EQ(Get("/").body, "the game's page");
    EXPECT_EQ(Get("/privacy/en").status, 404);
}

}  // namespace
}  // namespace bg::server::testing

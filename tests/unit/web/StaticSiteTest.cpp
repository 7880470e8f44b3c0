// The server's --web-root site: the page at "/", plain files with their types, caching and
// security headers; nothing outside the folder, no dot files, no API paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/http/StaticSite.h"

namespace {

namespace fs = std::filesystem;

// Builds a small site folder on disk and checks which requests get a file, and with which headers.
// The fixture makes a fresh tree for each of its tests, with one file outside the site and a link
// to it. One test sends a table of paths through Serve, another asks Handles which requests belong
// to the site at all. Header matches names exactly and gives "" when there is none, so a missing
// header fails the comparison.
std::string Header(const bg::server::ApiResponse& response, const std::string& name) {
    for (const auto& [key, value] : response.headers) {
        if (key == name) {
            return value;
        }
    }
    return "";
}

class StaticSiteTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time apart, and clearing the folder
    // first removes what an aborted run with the same id left behind.
    void SetUp() override {
        base = fs::temp_directory_path() / ("bg-site-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "site" / "sub");
        for (const char* name : {"index.html", "backgammon.wasm", "sw.js", "page.css", ".secret",
                                 "sub/inner.js", "../outside.txt"}) {
            // "../outside.txt" lands in `base`, beside the site. Each body names its file, so a
            // test can tell which one was served.
            std::ofstream(base / "site" / name) << "content of " << name;
        }
        // The link's target exists, so a 404 for it can't come from a dangling link.
        fs::create_symlink(base / "outside.txt", base / "site" / "link.txt");
    }
    // remove_all deletes the link itself and doesn't follow it.
    void TearDown() override { fs::remove_all(base); }
    fs::path base;
};

TEST_F(StaticSiteTest, ServesPlainFilesOfTheFolderOnly) {
    const bg::server::StaticSite site(base / "site");
    struct Case {
        const char* path;
        int status;
        const char* type;
        const char* cache;
    };
    const Case cases[] = {
        {"/", 200, "text/html; charset=utf-8", "no-cache"},
        {"/index.html", 200, "text/html; charset=utf-8", "no-cache"},
        {"/backgammon.wasm", 200, "application/wasm", "public, max-age=3600"},
        {"/sw.js", 200, "text/javascript; charset=utf-8", "no-cache"},
        {"/page.css", 200, "text/css; charset=utf-8", "public, max-age=3600"},
        {"/missing.js", 404, "", ""},
        {"/.secret", 404, "", ""},         // dot files
        {"/sub/inner.js", 404, "", ""},    // sub-folders
        {"/../outside.txt", 404, "", ""},  // leaving the folder
        {"/link.txt", 404, "", ""},        // a link that leaves it
        {"/%2e%2e/outside.txt", 404, "", ""},
        {"", 404, "", ""},
    };
    for (const Case& c : cases) {
        const bg::server::ApiResponse response = site.Serve(c.path);
        EXPECT_EQ(response.status, c.status) << c.path;
        // The 404 rows leave type and cache empty, and those fields are not compared.
        if (c.status == 200) {
            EXPECT_EQ(response.contentType, c.type) << c.path;
            EXPECT_EQ(Header(response, "Cache-Control"), c.cache) << c.path;
            EXPECT_NE(Header(response, "Content-Security-Policy").find("'wasm-unsafe-eval'"),
                      std::string::npos);
            EXPECT_EQ(Header(response, "X-Content-Type-Options"), "nosniff");
        }
    }
    EXPECT_EQ(site.Serve("/").body, "content of index.html");
}

// No backgammon.js is created by SetUp, yet Handles must accept it: the choice rests on the
// request, not on what the folder holds.
TEST_F(StaticSiteTest, LeavesTheApiToTheRoutes) {
    struct Case {
        const char* method;
        const char* path;
        bool site;
    };
    const Case cases[] = {
        {"GET", "/", true},   {"GET", "/backgammon.js", true}, {"GET", "/v1/lobbies", false},
        {"POST", "/", false}, {"GET", "/healthz", false},      {"GET", "/metrics", false},
    };
    for (const Case& c : cases) {
        bg::server::ApiRequest request;
        request.method = c.method;
        request.path = c.path;
        EXPECT_EQ(bg::server::StaticSite::Handles(request), c.site) << c.method << " " << c.path;
    }
}

// A plain TEST needs its own suite name, because GoogleTest doesn't allow TEST and TEST_F to share
// one. The constructor itself must throw, before any request is served.
TEST(StaticSite, RefusesAMissingFolder) {
    EXPECT_THROW(bg::server::StaticSite("/nonexistent/site"), std::runtime_error);
}

}  // namespace

/*
 * Maps a request path to one file in a fixed folder and answers with its whole content and
 * headers. The constructor resolves the folder once; Serve then checks the name as text, resolves
 * it on disk and compares the result with that folder. Each refusal in Serve gives the same 404,
 * so the answer does not tell a bad name from an absent file.
 */
#include "server/http/StaticSite.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "server/http/ApiError.h"

namespace bg::server {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

constexpr const char* kSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self' ws: wss:; "
    "img-src 'self' data: blob:; style-src 'self'; worker-src 'self'; manifest-src 'self'; "
    "object-src 'none'; base-uri 'none'; frame-ancestors 'none'";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// Stored in canonical form, with links resolved, because Serve compares it with the parent of a
// canonical file path. A root kept as a link would never equal that parent.
StaticSite::StaticSite(const std::filesystem::path& root) {
    std::error_code error;
    root_ = std::filesystem::canonical(root, error);
    if (error || !std::filesystem::is_directory(root_, error)) {
        throw std::runtime_error("--web-root " + root.string() + " is not a folder");
    }
}

// rfind with position 0 tests only the start of the path, so it works as a prefix check for
// "/v1/".
bool StaticSite::Handles(const ApiRequest& request) {
    return request.method == "GET" && request.path.rfind("/v1/", 0) != 0 &&
           request.path != "/healthz" && request.path != "/metrics" && request.path != "/privacy";
}

// Refusing a leading dot covers ".." as well as hidden files, and the character list leaves out
// slash, backslash and percent. Names of 1 to 128 characters can pass.
bool StaticSite::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Decides by the end of the name and is case-sensitive: "logo.png" is an image, while "logo.PNG"
// gets the fallback type.
std::string StaticSite::ContentType(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 10> kTypes = {{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".webmanifest", "application/manifest+json"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    for (const auto& [end, type] : kTypes) {
        if (EndsWith(name, end)) {
            return std::string(type);
        }
    }
    return "application/octet-stream";
}

ApiResponse StaticSite::Serve(std::string_view path) const {
    if (path.empty() || path.front() != '/') {
        return ApiError::NotFound("no such file").ToResponse();
    }
    const std::string_view name = path == "/" ? "index.html" : path.substr(1);
    if (!IsPlainName(name)) {
        return ApiError::NotFound("no such file").ToResponse();
    }
    // A link inside the folder may point anywhere: only regular files that stay inside.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(root_ / std::string(name), error);
    // The parent must equal the root itself, so a link into a sub-folder is refused like one that
    // leads outside. A file of exactly 64 MiB still passes. The last `error` test belongs to
    // file_size and relies on being evaluated after it.
    if (error || file.parent_path() != root_ || !std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) > kMaxFileBytes || error) {
        return ApiError::NotFound("no such file").ToResponse();
    }
    std::ifstream in(file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a file that could not be opened, for example for lack of read permission: the stream
    // is then in a failed state and the body is empty.
    if (!in.good() && !in.eof()) {
        return ApiError::NotFound("no such file").ToResponse();
    }
    ApiResponse response(200, std::move(body), ContentType(name));
    // Tested on `name`, not `path`, so "/" and "/index.html" get the same caching rule.
    const bool revalidate = name == "index.html" || name == "sw.js";
    response.headers = {
        {"Cache-Control", revalidate ? "no-cache" : "public, max-age=3600"},
        {"Content-Security-Policy", kSecurityPolicy},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
    };
    return response;
}

}  // namespace bg::server

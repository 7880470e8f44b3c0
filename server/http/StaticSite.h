// StaticSite: the built browser game served from a folder (--web-root) at "/", so that the
// page and the service it talks to share one origin. Only plain file names directly in the
// folder are served (no sub-folders, no dot files, no links leaving it), each with its
// content type, a caching rule (the page and its service worker revalidate on every load,
// the rest is kept an hour) and a content security policy that lets the page run its
// WebAssembly and talk to this origin only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "server/http/ApiRequest.h"
#include "server/http/ApiResponse.h"

namespace bg::server {

class StaticSite {
public:
    // Throws std::runtime_error when `root` is not a folder.
    explicit StaticSite(const std::filesystem::path& root);

    // A GET for a path outside the API (/v1/..., /healthz, /metrics, /privacy).
    static bool Handles(const ApiRequest& request);
    // The file for "/" (index.html) or "/<name>", or a 404 answer.
    ApiResponse Serve(std::string_view path) const;

    static std::string ContentType(std::string_view name);
    static bool IsPlainName(std::string_view name);

private:
    std::filesystem::path root_;
};

}  // namespace bg::server

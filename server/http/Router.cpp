/*
 * Answers a request by comparing its path, cut at slashes, with templates that Add cut the same
 * way. Routes are tried in the order they were added, and the first one that fits both path and
 * method runs its handler. Methods of routes that fit by path alone are collected on the way for
 * the Allow header.
 */
#include "server/http/Router.h"

#include "server/http/ApiError.h"
#include "server/http/JsonFields.h"

namespace bg::server {

namespace {

constexpr std::size_t kMaxParamBytes = 64;

}  // namespace

// "/v1/a" gives "", "v1" and "a". A trailing slash adds one more empty segment, so "/v1/a/" does
// not fit the template "/v1/a". The views point into the text behind `path`, which must outlive
// them.
std::vector<std::string_view> Router::Split(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        segments.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return segments;
}

void Router::Add(std::string method, std::string pattern, Handler handler) {
    std::vector<std::string> segments;
    // Copied into strings because the views point into `pattern`, which is moved away below.
    for (std::string_view s : Split(pattern)) {
        segments.emplace_back(s);
    }
    routes_.push_back(
        {std::move(method), std::move(pattern), std::move(segments), std::move(handler)});
}

bool Router::Match(const Route& route, const std::vector<std::string_view>& segments,
                   Params& params) {
    if (route.segments.size() != segments.size()) {
        return false;
    }
    // Dispatch reuses one map for all routes, and a failed match can leave entries in it.
    params.clear();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string& want = route.segments[i];
        // "{id}" has size 4, so its name is the 2 characters from position 1; a bare "{}" is
        // compared as literal text.
        if (want.size() > 2 && want.front() == '{' && want.back() == '}') {
            if (!IsIdentifier(segments[i], kMaxParamBytes)) {
                return false;
            }
            params[want.substr(1, want.size() - 2)] = std::string(segments[i]);
        } else if (want != segments[i]) {
            return false;
        }
    }
    return true;
}

ApiResponse Router::Dispatch(const ApiRequest& request) const {
    const auto segments = Split(request.path);
    Params params;
    std::string allowed;
    for (const Route& route : routes_) {
        if (!Match(route, segments, params)) {
            continue;
        }
        if (route.method == request.method) {
            ApiResponse response;
            try {
                response = route.handler(request, params);
            } catch (const ApiError& error) {
                response = error.ToResponse();
            }
            // Set after the catch, so an answer made from an ApiError carries the template too.
            response.route = route.pattern;
            return response;
        }
        allowed += (allowed.empty() ? "" : ", ") + route.method;
    }
    if (!allowed.empty()) {
        ApiResponse response =
            ApiError(405, "method_not_allowed", "method not allowed").ToResponse();
        response.headers.emplace_back("Allow", allowed);
        return response;
    }
    return ApiError::NotFound("no such route").ToResponse();
}

}  // namespace bg::server

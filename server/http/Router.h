// Matches a method and path against route templates ("/v1/lobbies/{id}/join") and calls
// the handler with the path parameters. Unknown paths answer 404, known paths with the
// wrong method 405; a parameter that is not a plain id (1..64 of A-Z a-z 0-9 _ -) is
// treated as an unknown path.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/http/ApiRequest.h"
#include "server/http/ApiResponse.h"

namespace bg::server {

class Router {
public:
    using Params = std::unordered_map<std::string, std::string>;
    using Handler = std::function<ApiResponse(const ApiRequest&, const Params&)>;

    void Add(std::string method, std::string pattern, Handler handler);
    // Routes the request; an ApiError thrown by a handler becomes its answer.
    ApiResponse Dispatch(const ApiRequest& request) const;

private:
    struct Route {
        std::string method;
        std::string pattern;
        std::vector<std::string> segments;
        Handler handler;
    };

    static std::vector<std::string_view> Split(std::string_view path);
    static bool Match(const Route& route, const std::vector<std::string_view>& segments,
                      Params& params);

    std::vector<Route> routes_;
};

}  // namespace bg::server

// ScreenshotRequests: the screenshots asked of the next drawn frame, each with what to
// call once it is written.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bg::platform {

class ScreenshotRequests {
public:
    void Add(std::string path, std::function<void(bool ok)> done) {
        requests_.push_back({std::move(path), std::move(done)});
    }

    // Writes each asked file with `write(path)` (true when that worked) and calls its
    // `done`. They are taken out first: a `done` handler may ask for the next screenshot.
    template <typename Write>
    void WriteAll(const Write& write) {
        std::vector<Request> requests;
        requests.swap(requests_);
        for (Request& request : requests) {
            const bool ok = write(request.path);
            if (request.done) {
                request.done(ok);
            }
        }
    }

private:
    struct Request {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<Request> requests_;
};

}  // namespace bg::platform

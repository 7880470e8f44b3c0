/*
 * Collects the bytes that are ready and cuts them into lines, carrying an unfinished line over to
 * the next call.
 */
#include "app/desktop/LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace bg::automation {

std::vector<std::string> LineReader::ReadAvailable() {
    std::vector<std::string> lines;
    while (!atEnd_) {
        pollfd ready{fd_, POLLIN, 0};
        // The zero timeout keeps the frame loop from waiting. A hang-up also counts as ready,
        // because only a read that returns 0 reveals the end.
        if (::poll(&ready, 1, 0) <= 0 || (ready.revents & (POLLIN | POLLHUP)) == 0) {
            break;
        }
        char buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof(buffer));
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            break;
        }
        if (got <= 0) {
            atEnd_ = true;
            break;
        }
        partial_.append(buffer, static_cast<std::size_t>(got));
    }
    std::size_t start = 0;
    for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(partial_.substr(start, end - start));
    }
    // After "ab\ncd" the caller gets "ab", and "cd" waits here for its newline.
    partial_.erase(0, start);
    if (atEnd_ && !partial_.empty()) {
        lines.push_back(partial_);
        partial_.clear();
    }
    return lines;
}

}  // namespace bg::automation

// LineReader: the complete lines that have arrived on a file descriptor (standard input),
// read without blocking, so that a window's frame loop can take commands between frames.
#pragma once

#include <string>
#include <vector>

namespace bg::automation {

class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The lines complete so far, without their line ends. After the end of the input, a
    // last unterminated line is returned too.
    std::vector<std::string> ReadAvailable();
    bool AtEnd() const { return atEnd_; }

private:
    int fd_;
    std::string partial_;
    bool atEnd_ = false;
};

}  // namespace bg::automation

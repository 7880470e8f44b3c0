// LearningCurve: the win rate of the networks alone against an opponent (bgtrain
// train --eval-against) as training goes on, kept as CSV (one row per measurement) and
// drawn as a small SVG chart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bg {

class LearningCurve {
public:
    struct Point {
        std::uint64_t games;  // self-play games trained
        double minutes;       // training time so far
        double rate;          // share of games won
        double low;           // 95% interval
        double high;
    };

    static constexpr const char* kHeader = "games,minutes,rate,low,high";

    // Appends one row to `path`, writing the header first when the file is new.
    static void Append(const std::string& path, const Point& point);

    // The rows of a curve file; throws std::runtime_error naming the bad line.
    static std::vector<Point> Read(const std::string& path);

    // An SVG line chart of the rate (with its interval) over the games trained.
    static std::string Svg(const std::vector<Point>& points, const std::string& title);
};

}  // namespace bg

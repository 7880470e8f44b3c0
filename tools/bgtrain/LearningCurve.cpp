/*
 * Stores a win-rate curve as CSV text and renders it as an SVG string. Append adds one row per
 * call, Read turns the rows back into points, and Svg maps those points into a fixed frame. The
 * functions share no state in memory: the file and the header text, which Append writes and Read
 * skips, are what connects them. Nothing sorts the points, so the chart joins them in the order of
 * the rows.
 */
#include "LearningCurve.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bg {

namespace {

// The chart's frame in SVG units.
constexpr double kWidth = 640;
constexpr double kHeight = 360;
constexpr double kLeft = 60;
constexpr double kRight = 20;
constexpr double kTop = 40;
constexpr double kBottom = 50;
// Rates below this are drawn on the bottom edge of the plot, not beneath it, because Svg clamps
// them.
constexpr double kRateFloor = 0.4;  // the vertical axis shows 40%..100%
constexpr double kMaxTicks = 6;
constexpr int kEvenPercent = 50;  // drawn in red: as strong as the opponent

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

void LearningCurve::Append(const std::string& path, const Point& point) {
    // The test has to come before the stream below is opened, since opening for append creates the
    // file and it would then look old. Read accepts a file with or without the header line.
    const bool fresh = !std::ifstream(path).good();
    std::ofstream out(path, std::ios::app);
    if (fresh) {
        out << kHeader << '\n';
    }
    char row[160];
    // Rates keep four decimals, so 0.53127 is stored as 0.5313 and Read gets back the rounded
    // value.
    std::snprintf(row, sizeof row, "%llu,%.2f,%.4f,%.4f,%.4f\n",
                  static_cast<unsigned long long>(point.games), point.minutes, point.rate,
                  point.low, point.high);
    out << row;
    // A failed open leaves the stream in a failed state too, so this one test also reports a path
    // that could not be opened.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<LearningCurve::Point> LearningCurve::Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<Point> points;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and header lines are skipped, so the number in the error message is
        // the line's real place in the file.
        ++number;
        if (line.empty() || line == kHeader) {
            continue;
        }
        Point point{};
        // %llu needs exactly this type, while std::uint64_t may be a different one of the same
        // size, hence the detour through a local.
        unsigned long long games = 0;
        if (std::sscanf(line.c_str(), "%llu,%lf,%lf,%lf,%lf", &games, &point.minutes, &point.rate,
                        &point.low, &point.high) != 5) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": not a curve row");
        }
        point.games = games;
        points.push_back(point);
    }
    return points;
}

std::string LearningCurve::Svg(const std::vector<Point>& points, const std::string& title) {
    const double plotWidth = kWidth - kLeft - kRight;
    const double plotHeight = kHeight - kTop - kBottom;
    // Starting at 1 keeps the division in x defined when there are no points or all of them are at
    // 0 games.
    double maxGames = 1;
    for (const Point& p : points) {
        maxGames = std::max(maxGames, static_cast<double>(p.games));
    }
    const auto x = [&](double games) { return kLeft + plotWidth * games / maxGames; };
    // SVG's vertical axis grows downwards, so the share is inverted. The plot is 270 units high:
    // rate 1.0 gives 40 (the top), 0.7 gives 40 + 270 * 0.5 = 175, and 0.4 or less gives 310.
    const auto y = [&](double rate) {
        const double clamped = std::clamp(rate, kRateFloor, 1.0);
        return kTop + plotHeight * (1.0 - (clamped - kRateFloor) / (1.0 - kRateFloor));
    };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
        << kHeight << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << kWidth / 2 << "\" y=\"22\" text-anchor=\"middle\" font-size=\"14\">"
        << title << "</text>\n";
    // Counting in whole percent gives exact steps 40, 50, ... 100 and lets the even line be found
    // with ==, which a floating-point rate would not guarantee.
    for (int percent = static_cast<int>(kRateFloor * 100); percent <= 100; percent += 10) {
        const double rate = percent / 100.0;
        svg << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + plotWidth << "\" y1=\""
            << Number(y(rate)) << "\" y2=\"" << Number(y(rate)) << "\" stroke=\""
            << (percent == kEvenPercent ? "#c66" : "#ddd") << "\"/>\n"
            << "<text x=\"" << kLeft - 8 << "\" y=\"" << Number(y(rate) + 4)
            << "\" text-anchor=\"end\">" << percent << "%</text>\n";
    }
    // Ticks at whole multiples of 1, 2 or 5 times a power of ten, at most six.
    double step = 1;
    // The inner break leaves only the loop over multiples; the outer condition then ends the
    // search. For 250000 games, 10000 gives 25 steps and 20000 gives 12.5, both too many, and
    // 50000 gives 5, so it is kept. With 6 games or fewer the step stays 1.
    for (double power = 1; maxGames / step > kMaxTicks; power *= 10) {
        for (const double multiple : {1.0, 2.0, 5.0}) {
            step = multiple * power;
            if (maxGames / step <= kMaxTicks) {
                break;
            }
        }
    }
    for (double games = 0; games <= maxGames; games += step) {
        // Zero gets no suffix; otherwise 500 becomes "0.5k", 50000 "50k" and 1500000 "1.5M".
        char label[32];
        if (games == 0) {
            std::snprintf(label, sizeof label, "0");
        } else if (games >= 1e6) {
            std::snprintf(label, sizeof label, "%gM", games / 1e6);
        } else {
            std::snprintf(label, sizeof label, "%gk", games / 1e3);
        }
        svg << "<text x=\"" << Number(x(games)) << "\" y=\"" << kTop + plotHeight + 18
            << "\" text-anchor=\"middle\">" << label << "</text>\n";
    }
    svg << "<text x=\"" << kLeft + plotWidth / 2 << "\" y=\"" << kHeight - 10
        << "\" text-anchor=\"middle\">self-play games trained</text>\n";

    // The 95% band, then the rate itself.
    if (!points.empty()) {
        svg << "<polygon fill=\"#9bd\" fill-opacity=\"0.4\" points=\"";
        for (const Point& p : points) {
            svg << Number(x(static_cast<double>(p.games))) << ',' << Number(y(p.high)) << ' ';
        }
        // Going back from the last point to the first along the lower bounds closes the outline
        // around the band; a second forward pass would make the polygon cross itself.
        for (auto p = points.rbegin(); p != points.rend(); ++p) {
            svg << Number(x(static_cast<double>(p->games))) << ',' << Number(y(p->low)) << ' ';
        }
        svg << "\"/>\n<polyline fill=\"none\" stroke=\"#25a\" stroke-width=\"2\" points=\"";
        for (const Point& p : points) {
            svg << Number(x(static_cast<double>(p.games))) << ',' << Number(y(p.rate)) << ' ';
        }
        svg << "\"/>\n";
    }
    // SVG paints in document order, so the frame comes last to lie over the grid lines and the
    // band.
    svg << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotWidth
        << "\" height=\"" << plotHeight << "\" fill=\"none\" stroke=\"#333\"/>\n</svg>\n";
    return svg.str();
}

}  // namespace bg

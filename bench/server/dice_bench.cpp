// The relay's dice: how long one deal takes (the HMAC of its number under the match's seed),
// and whether the dice are uniform: a chi-squared check over 100,000 dealt dice (50,000
// deals, each from a fresh seed per run) on the six faces and on the 36 ordered throws.
//   build/release/bench/server/dice_bench
// Counters: chi2 and its p-value for the faces (5 degrees of freedom) and for the throws
// (35); a fair dealer gives p-values spread evenly over 0..1, so one run below 0.001 is a
// fault worth a look and a second one a fault.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "protocol/DiceDeal.h"
#include "server/core/Crypto.h"
#include "server/relay/DiceDealer.h"

namespace {

using bg::server::DiceDealer;

// The regularised upper incomplete gamma function Q(a, x), by its series below a + 1 and by
// its continued fraction above (as in Numerical Recipes, gser and gcf).
double UpperGamma(double a, double x) {
    constexpr int kSteps = 500;
    constexpr double kEpsilon = 1e-14;
    const double logPrefix = -x + a * std::log(x) - std::lgamma(a);
    if (x < a + 1.0) {
        double term = 1.0 / a;
        double sum = term;
        for (int n = 1; n < kSteps && std::abs(term) > std::abs(sum) * kEpsilon; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return 1.0 - sum * std::exp(logPrefix);
    }
    double b = x + 1.0 - a;
    double c = 1.0 / 1e-300;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < kSteps; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        d = std::abs(d) < 1e-300 ? 1e-300 : d;
        c = b + an / c;
        c = std::abs(c) < 1e-300 ? 1e-300 : c;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::abs(step - 1.0) < kEpsilon) {
            break;
        }
    }
    return std::exp(logPrefix) * h;
}

// P(chi-squared with `freedom` degrees >= chi2).
double PValue(double chi2, int freedom) {
    return UpperGamma(freedom / 2.0, chi2 / 2.0);
}

template <std::size_t N>
double ChiSquared(const std::array<std::int64_t, N>& observed, double expected) {
    double sum = 0.0;
    for (const std::int64_t count : observed) {
        const double difference = static_cast<double>(count) - expected;
        sum += difference * difference / expected;
    }
    return sum;
}

void BM_Deal(benchmark::State& state) {
    DiceDealer dealer(bg::server::crypto::RandomBytes(bg::protocol::kSeedBytes));
    std::uint32_t number = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dealer.Deal(++number));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Deal);

void BM_DealtDiceAreUniform(benchmark::State& state) {
    constexpr std::uint32_t kDeals = 50000;  // 100,000 dice
    double chi2Faces = 0.0;
    double chi2Throws = 0.0;
    for (auto _ : state) {
        DiceDealer dealer(bg::server::crypto::RandomBytes(bg::protocol::kSeedBytes));
        std::array<std::int64_t, 6> faces{};
        std::array<std::int64_t, 36> throws{};
        for (std::uint32_t n = 1; n <= kDeals; ++n) {
            const auto dice = dealer.Deal(n).dice;
            ++faces[dice[0] - 1];
            ++faces[dice[1] - 1];
            ++throws[(dice[0] - 1) * 6 + (dice[1] - 1)];
        }
        chi2Faces = ChiSquared(faces, 2.0 * kDeals / 6.0);
        chi2Throws = ChiSquared(throws, kDeals / 36.0);
    }
    state.counters["chi2_faces"] = chi2Faces;
    state.counters["p_faces"] = PValue(chi2Faces, 5);
    state.counters["chi2_throws"] = chi2Throws;
    state.counters["p_throws"] = PValue(chi2Throws, 35);
}
BENCHMARK(BM_DealtDiceAreUniform)->Iterations(1)->Unit(benchmark::kMillisecond);

// The p-value's own check: the 95% points of chi-squared with 5 and 35 degrees.
void BM_PValueOfTheKnownQuantiles(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PValue(11.0705, 5));
    }
    state.counters["p_11.0705_5dof"] = PValue(11.0705, 5);
    state.counters["p_49.8018_35dof"] = PValue(49.8018, 35);
    state.counters["p_1.1455_5dof"] = PValue(1.1455, 5);
}
BENCHMARK(BM_PValueOfTheKnownQuantiles)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

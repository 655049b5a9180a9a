// Cost of the page's variance-factor test and density curve (the library exact, in double), which
// the page computes again at every keystroke: one test for n from 10 to the largest taken, and a
// curve of 400 points. The same calls through the page's module: bench/web_variance_test.js.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "exact/exact_chi_square.hpp"
#include "exact/variance_factor_test.hpp"

namespace {

void BM_VarianceFactorTest(benchmark::State& state) {
  const double n = static_cast<double>(state.range(0));
  // One standard deviation above the mean: a p-value of about 0.3.
  const double s0_squared = 1.0 + std::sqrt(2.0 / n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(quiquadrado::exact::variance_factor_test(0.05, n, s0_squared, 1.0));
  }
}
BENCHMARK(BM_VarianceFactorTest)->Arg(10)->Arg(1000)->Arg(10000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

void BM_DensityCurve400(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double spread = 10.0 * std::sqrt(2.0 * n);
  std::vector<double> curve(400);
  for (auto _ : state) {
    quiquadrado::exact::chi_square_density_curve(n, std::fmax(0.0, n - spread), n + spread, curve);
    benchmark::DoNotOptimize(curve.data());
  }
}
BENCHMARK(BM_DensityCurve400)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The long double quantiles of the accuracy report, for comparison.
void BM_LongDoubleQuantilePair(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(quiquadrado::exact::chi_square_lower_quantile(0.025L, n));
    benchmark::DoNotOptimize(quiquadrado::exact::chi_square_upper_quantile(0.025L, n));
  }
}
BENCHMARK(BM_LongDoubleQuantilePair)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

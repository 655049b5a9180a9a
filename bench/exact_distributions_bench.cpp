// Cost of one call of each distribution of the library exact, beside the same function of
// Boost.Math (in double, errors ignored) and of R's standalone math library (libRmath), at the
// same arguments. The runs are named, and come, with each function's three implementations side
// by side at each point:
//
//   BM_<function>/<ours|boost|r>/<degrees of freedom>/<probability>   (no degrees for the normal)
//
// where the probability is the one the call is about: for a p-function, the value of the tail it
// computes at its argument (x is chosen so: 0.025 and 0.975 as at the test's critical values, and
// a far tail of 1e-100); for a q-function, the probability it is given. Each run's label is the
// value computed, so that a fast wrong answer shows beside the right one.
//
// The chi-square functions take both tails, the normal its lower one; the others the upper one
// (lower_tail false), as the test's follow-ups use them: Student's t and F at (df) and (df, df), the beta distribution at
// Pope's tau (1/2, (df - 1)/2), the non-central chi-square at Baarda's non-centrality
// lambda0 = 17.07 (alpha0 = 0.001, beta0 = 0.80). The global test is timed against the same
// quantities computed with Boost's or R's functions.
//
// Boost or R missing at configure time leaves out its runs (QQ_BENCH_BOOST, QQ_BENCH_RMATH).
// The table of docs/exact-speed.md: bench/exact_speed_table.py.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>

#if QQ_BENCH_BOOST
// GCC's flow analysis, after inlining, takes a variable of fisher_f.hpp's quantile for unset.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/non_central_chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

#if QQ_BENCH_RMATH
#define MATHLIB_STANDALONE
#include <Rmath.h>
// Rmath.h renames these to R's entry points (pnorm5, ...) by macro, which would rename ours too.
#undef dnorm
#undef pnorm
#undef qnorm
#endif

#include "exact/distributions.hpp"
#include "exact/global_test.hpp"

namespace {

namespace ex = quiquadrado::exact;

#if QQ_BENCH_BOOST
namespace bm = boost::math;
// No exceptions, and double throughout (no promotion to long double), as ours computes.
using Policy = bm::policies::policy<
    bm::policies::domain_error<bm::policies::ignore_error>, bm::policies::pole_error<bm::policies::ignore_error>,
    bm::policies::overflow_error<bm::policies::ignore_error>,
    bm::policies::underflow_error<bm::policies::ignore_error>,
    bm::policies::evaluation_error<bm::policies::ignore_error>,
    bm::policies::rounding_error<bm::policies::ignore_error>, bm::policies::promote_float<false>,
    bm::policies::promote_double<false>>;
using ChiSquared = bm::chi_squared_distribution<double, Policy>;
using Normal = bm::normal_distribution<double, Policy>;
using StudentsT = bm::students_t_distribution<double, Policy>;
using FisherF = bm::fisher_f_distribution<double, Policy>;
using Beta = bm::beta_distribution<double, Policy>;
using NonCentralChiSquared = bm::non_central_chi_squared_distribution<double, Policy>;
#endif

// Baarda's non-centrality for alpha0 = 0.001 and beta0 = 0.80: (z(0.9995) + z(0.80))^2.
constexpr double lambda0 = 17.074646805189242;  // python3-mpmath

struct Labelled {
  double value;
  const char* label;
};
constexpr Labelled degrees[] = {{10.0, "10"}, {1000.0, "1000"}, {1e6, "1e6"}};
constexpr Labelled probabilities[] = {{0.025, "0.025"}, {0.975, "0.975"}, {1e-100, "1e-100"}};

std::string format_value(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// One run: f(argument) per iteration, the argument read from a volatile each time so that the call
// is neither hoisted out of the loop nor folded at compile time. (Not DoNotOptimize(x) on a local
// x: with GCC 12 and Google Benchmark 1.7 the calls then got other arguments than x, and timed
// their early exits.)
template <typename F>
void add(const std::string& name, double argument, F f) {
  benchmark::RegisterBenchmark(name.c_str(), [argument, f](benchmark::State& state) {
    volatile double hidden = argument;
    for (auto _ : state) {
      benchmark::DoNotOptimize(f(hidden));
    }
    state.SetLabel(format_value(f(argument)));
  });
}

std::string name_of(const char* function, const char* implementation, const char* df, const char* p) {
  return std::string("BM_") + function + "/" + implementation + (*df != '\0' ? "/" : "") + df + "/" + p;
}

// The three implementations of one function at one point, side by side. `Ours`, `Boost` and `R`
// map the argument to the value; a null pointer for Boost or R leaves that run out.
template <typename Ours, typename Boost, typename R>
void add_three(const char* function, const char* df, const char* p, double argument, Ours ours,
               [[maybe_unused]] Boost boost, [[maybe_unused]] R r) {
  add(name_of(function, "ours", df, p), argument, ours);
#if QQ_BENCH_BOOST
  if constexpr (!std::is_same_v<Boost, std::nullptr_t>) add(name_of(function, "boost", df, p), argument, boost);
#endif
#if QQ_BENCH_RMATH
  if constexpr (!std::is_same_v<R, std::nullptr_t>) add(name_of(function, "r", df, p), argument, r);
#endif
}

#if QQ_BENCH_BOOST
#define QQ_BOOST(...) __VA_ARGS__
#else
#define QQ_BOOST(...) nullptr
#endif
#if QQ_BENCH_RMATH
#define QQ_R(...) __VA_ARGS__
#else
#define QQ_R(...) nullptr
#endif

void add_chi_square() {
  for (const Labelled& degree : degrees) {
    const double df = degree.value;
    const char* df_label = degree.label;
    for (const Labelled& probability : probabilities) {
      const double p = probability.value;
      const char* p_label = probability.label;
      for (const bool lower : {true, false}) {
        const double x = ex::qchisq(p, df, lower);
        add_three(
            lower ? "pchisq_lower" : "pchisq_upper", df_label, p_label, x,
            [df, lower](double v) { return ex::pchisq(v, df, lower); },
            QQ_BOOST([d = ChiSquared(df), lower](double v) { return lower ? cdf(d, v) : cdf(complement(d, v)); }),
            QQ_R([df, lower](double v) { return ::pchisq(v, df, lower, 0); }));
        add_three(
            lower ? "qchisq_lower" : "qchisq_upper", df_label, p_label, p,
            [df, lower](double q) { return ex::qchisq(q, df, lower); },
            QQ_BOOST([d = ChiSquared(df), lower](double q) {
              return lower ? quantile(d, q) : quantile(complement(d, q));
            }),
            QQ_R([df, lower](double q) { return ::qchisq(q, df, lower, 0); }));
      }
    }
  }
}

void add_normal() {
  for (const Labelled& probability : probabilities) {
    const double p = probability.value;
    const char* p_label = probability.label;
    add_three(
        "pnorm_lower", "", p_label, ex::qnorm(p), [](double v) { return ex::pnorm(v); },
        QQ_BOOST([d = Normal()](double v) { return cdf(d, v); }),
        QQ_R([](double v) { return ::pnorm5(v, 0.0, 1.0, 1, 0); }));
    add_three(
        "qnorm_lower", "", p_label, p, [](double q) { return ex::qnorm(q); },
        QQ_BOOST([d = Normal()](double q) { return quantile(d, q); }),
        QQ_R([](double q) { return ::qnorm5(q, 0.0, 1.0, 1, 0); }));
  }
}

// Student's t, F, beta and the non-central chi-square, upper tails.
void add_upper_tails() {
  for (const Labelled& degree : degrees) {
    const double df = degree.value;
    const char* df_label = degree.label;
    for (const Labelled& probability : probabilities) {
      const double p = probability.value;
      const char* p_label = probability.label;
      add_three(
          "pt_upper", df_label, p_label, ex::qt(p, df, false), [df](double v) { return ex::pt(v, df, false); },
          QQ_BOOST([d = StudentsT(df)](double v) { return cdf(complement(d, v)); }),
          QQ_R([df](double v) { return ::pt(v, df, 0, 0); }));
      add_three(
          "qt_upper", df_label, p_label, p, [df](double q) { return ex::qt(q, df, false); },
          QQ_BOOST([d = StudentsT(df)](double q) { return quantile(complement(d, q)); }),
          QQ_R([df](double q) { return ::qt(q, df, 0, 0); }));
      add_three(
          "pf_upper", df_label, p_label, ex::qf(p, df, df, false),
          [df](double v) { return ex::pf(v, df, df, false); },
          QQ_BOOST([d = FisherF(df, df)](double v) { return cdf(complement(d, v)); }),
          QQ_R([df](double v) { return ::pf(v, df, df, 0, 0); }));
      add_three(
          "qf_upper", df_label, p_label, p, [df](double q) { return ex::qf(q, df, df, false); },
          QQ_BOOST([d = FisherF(df, df)](double q) { return quantile(complement(d, q)); }),
          QQ_R([df](double q) { return ::qf(q, df, df, 0, 0); }));
      const double b = (df - 1.0) / 2.0;
      // At df 10 the tail of 1e-100 is beyond the last double below 1 (whose tail is 4e-73): the
      // quantile is 1, where every pbeta returns at once, and the point is left out.
      const double x_beta = ex::qbeta(p, 0.5, b, false);
      if (x_beta < 1.0) {
        add_three(
            "pbeta_upper", df_label, p_label, x_beta, [b](double v) { return ex::pbeta(v, 0.5, b, false); },
            QQ_BOOST([d = Beta(0.5, b)](double v) { return cdf(complement(d, v)); }),
            QQ_R([b](double v) { return ::pbeta(v, 0.5, b, 0, 0); }));
      }
      add_three(
          "qbeta_upper", df_label, p_label, p, [b](double q) { return ex::qbeta(q, 0.5, b, false); },
          QQ_BOOST([d = Beta(0.5, b)](double q) { return quantile(complement(d, q)); }),
          QQ_R([b](double q) { return ::qbeta(q, 0.5, b, 0, 0); }));
      add_three(
          "pnchisq_upper", df_label, p_label, ex::qnchisq(p, df, lambda0, false),
          [df](double v) { return ex::pnchisq(v, df, lambda0, false); },
          QQ_BOOST([d = NonCentralChiSquared(df, lambda0)](double v) { return cdf(complement(d, v)); }),
          QQ_R([df](double v) { return ::pnchisq(v, df, lambda0, 0, 0); }));
      add_three(
          "qnchisq_upper", df_label, p_label, p, [df](double q) { return ex::qnchisq(q, df, lambda0, false); },
          QQ_BOOST([d = NonCentralChiSquared(df, lambda0)](double q) { return quantile(complement(d, q)); }),
          QQ_R([df](double q) { return ::qnchisq(q, df, lambda0, 0, 0); }));
    }
  }
}

// The global test at alpha = 0.05, s0^2 one standard deviation above 1. Boost's and R's runs
// compute what its result holds that costs anything: the two critical values, both tails at the
// statistic, the w-test's z(1 - alpha0/2) and z(beta0), and Pope's tau through qbeta; for
// Baarda's form first its level: the upper tail of the central chi-square at the point where the
// non-central one's upper tail is beta0. The label is the upper critical value.
[[maybe_unused]] constexpr double alpha0 = 0.001;
[[maybe_unused]] constexpr double beta0 = 0.80;

void add_global_tests() {
  for (const Labelled& degree : degrees) {
    const double r = degree.value;
    const char* df_label = degree.label;
    for (const ex::TestForm form : {ex::TestForm::two_sided, ex::TestForm::baarda}) {
      const bool baarda = form == ex::TestForm::baarda;
      const char* form_name = baarda ? "global_test_baarda" : "global_test_two_sided";
      add(name_of(form_name, "ours", df_label, "0.05"), r, [form](double df) {
        ex::GlobalTestInput input;
        input.degrees_of_freedom = df;
        input.s0_squared = 1.0 + std::sqrt(2.0 / df);
        input.form = form;
        const auto result = ex::global_test(input);
        const auto* test = std::get_if<ex::GlobalTest>(&result);
        return test != nullptr ? test->upper.statistic : std::nan("");
      });
#if QQ_BENCH_BOOST
      add(name_of(form_name, "boost", df_label, "0.05"), r, [baarda](double df) {
        const ChiSquared d(df);
        const Normal normal;
        double alpha = 0.05;
        if (baarda) {
          const double z = quantile(complement(normal, alpha0 / 2.0)) + quantile(normal, beta0);
          alpha = cdf(complement(d, quantile(complement(NonCentralChiSquared(df, z * z), beta0))));
        }
        const double t = df * (1.0 + std::sqrt(2.0 / df));
        const double lower = baarda ? 0.0 : quantile(d, alpha / 2.0);
        const double upper = quantile(complement(d, baarda ? alpha : alpha / 2.0));
        const double tails = cdf(d, t) + cdf(complement(d, t));
        const double w = quantile(complement(normal, alpha0 / 2.0)) + quantile(normal, beta0);
        const double tau = quantile(complement(Beta(0.5, (df - 1.0) / 2.0), alpha));
        benchmark::DoNotOptimize(lower + tails + w + tau);
        return upper;
      });
#endif
#if QQ_BENCH_RMATH
      add(name_of(form_name, "r", df_label, "0.05"), r, [baarda](double df) {
        double alpha = 0.05;
        if (baarda) {
          const double z = ::qnorm5(alpha0 / 2.0, 0.0, 1.0, 0, 0) + ::qnorm5(beta0, 0.0, 1.0, 1, 0);
          alpha = ::pchisq(::qnchisq(beta0, df, z * z, 0, 0), df, 0, 0);
        }
        const double t = df * (1.0 + std::sqrt(2.0 / df));
        const double lower = baarda ? 0.0 : ::qchisq(alpha / 2.0, df, 1, 0);
        const double upper = ::qchisq(baarda ? alpha : alpha / 2.0, df, 0, 0);
        const double tails = ::pchisq(t, df, 1, 0) + ::pchisq(t, df, 0, 0);
        const double w = ::qnorm5(alpha0 / 2.0, 0.0, 1.0, 0, 0) + ::qnorm5(beta0, 0.0, 1.0, 1, 0);
        const double tau = ::qbeta(alpha, 0.5, (df - 1.0) / 2.0, 0, 0);
        benchmark::DoNotOptimize(lower + tails + w + tau);
        return upper;
      });
#endif
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  add_chi_square();
  add_normal();
  add_upper_tails();
  add_global_tests();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The distributions of the global test and its follow-ups, in double, with the same bits on every
// target. Each takes R's arguments in R's order and means what R's function of the same name
// means:
//
//   p...(x, ..., lower_tail, log_p)  P(X <= x) with lower_tail, P(X > x) without; its natural
//                                    logarithm with log_p (so that a tail of 1e-400 is -921.03...)
//   q...(p, ..., lower_tail, log_p)  the x with that tail probability p (given as log p with log_p)
//
// An argument outside a function's domain (NaN, a probability outside [0, 1], degrees of freedom
// not positive or above max_degrees_of_freedom, a non-centrality below 0) gives NaN; nothing
// throws. The boundary values are R's: q...(0) and q...(1) are the ends of the support.
//
// Accuracy: tests/exact/reference_test.cpp holds each function to a committed table of values
// from python3-mpmath at 50 digits (tools/exact-reference); the bound each is held to, and the
// domain of the table, is stated beside it below.
#pragma once

namespace quiquadrado::exact {

// The largest number of degrees of freedom (and the largest shape parameter of the beta
// distribution) that the distributions take: a tail then needs at most about 20,000 terms of its
// series or continued fraction.
inline constexpr double max_degrees_of_freedom = 1e7;

// log Gamma(a) for 0 < a <= 1e300: k/2 from a table for k = 1 .. 40, the series of log Gamma(2 + x)
// in zeta(k) - 1 about 1 and 2 (no loss at the zeros), Stirling's series from 10. Measured within
// 2.3e-16 relative on the table (half-integers to 30, 1e-300 to 1e300, the zeros' neighbours).
double log_gamma(double a);

// The regularized incomplete gamma function: P(a, y) = gamma(a, y) / Gamma(a) with lower_tail,
// Q(a, y) without; R's pgamma(y, a) (rate 1), for 0 < a <= max_degrees_of_freedom / 2. Above
// a = 100 and within 40% of y = a, Temme's uniform asymptotic expansion (a normal tail and ten
// terms in 1/a, its exponent a log(y/a) - (y - a) in two doubles); for a whole or half-integer
// a up to 15 (df up to 30), Q = e^-y times a finite sum of positive terms from y = a + 1 to 700,
// and P by its series with the factor y^a e^-y / Gamma(a + 1) as a product from y = 1e-5 (no
// logarithm but one in two doubles on the log scale); elsewhere P by its power series
// below y = a + 1 (summed with compensation), Q by Legendre's continued fraction (modified Lentz)
// above; the other tail as the complement; the factor y^a e^-y / Gamma(a) on the log scale in two
// doubles, with a log(y/a) - (y - a) and Stirling's correction for a >= 10. Work: a few dozen
// operations in Temme's range, elsewhere up to about 100 terms. Held to 2e-14 relative; measured
// within 3.6e-15 (table: a from 0.25 to 5e6, y from 0.01 a to 10 a, both tails, the log scale
// included), and within 7e-16 in Temme's range against python3-mpmath at 3,000 random points.
double pgamma(double y, double a, bool lower_tail = true, bool log_p = false);

// The chi-square distribution with df > 0 degrees of freedom (not necessarily whole), as the gamma
// distribution of x/2 with shape df/2; the quantile by the shared search (solve.hpp) on the
// smaller tail's logarithm, with Halley's steps, from a Wilson-Hilferty start on qnorm's deviate,
// or beyond log p = -(5 df/2 + 10) in the upper tail from the root of the tail's asymptotic form
// (one to three tail evaluations). Held to 2e-14 relative on the table (df 0.5 to 1e7, x from
// 0.01 df to 10 df, both tails and the log scale, tails down to 1e-300; quantiles for p from
// 1e-300 to 1/2 in both tails and log p down to -1000); measured within 4.5e-15 (pchisq),
// 2.9e-15 (qchisq) and 6.7e-16 (dchisq).
double dchisq(double x, double df, bool give_log = false);
double pchisq(double x, double df, bool lower_tail = true, bool log_p = false);
double qchisq(double p, double df, bool lower_tail = true, bool log_p = false);

// The non-central chi-square distribution with df > 0 degrees of freedom and non-centrality
// 0 <= ncp <= 1e5 (the sum of the squared means), as a Poisson mixture of central ones: each tail
// summed in the direction in which every term adds (no cancellation), from one point computed on
// the log scale in two doubles; beyond a million Poisson terms an asymptotic form. ncp = 0 is
// pchisq and qchisq to the bit. Held to 1e-12 relative on the table (df 1 to 1000, ncp to 1000,
// tails to 1e-300 and the log scale); measured within 4.6e-14 there (quantiles 3.1e-14), and
// within 1.7e-13 against python3-mpmath for df from 0.1 to 1e7 and ncp from 1e-3 to 1e5.
double pnchisq(double x, double df, double ncp, bool lower_tail = true, bool log_p = false);
double qnchisq(double p, double df, double ncp, bool lower_tail = true, bool log_p = false);

// The standard normal distribution: the tail by Cody's rational approximations times e^(-x^2/2),
// with x^2/2 formed exactly in two doubles; the quantile by Wichura's (AS 241), and Newton on the
// tail's logarithm beyond log p = -729. Held to 2e-14 relative on the table (x from -38.5 to 38.5
// and the log scale beyond, to -1e5); measured within 2.3e-16 (pnorm) and 5.6e-16 (qnorm) there,
// and within 5.5e-16 and 7e-16 against python3-mpmath at random x in [-1000, 1000] and p down to
// 1e-320 (log p to -1e5).
double dnorm(double x, bool give_log = false);
double pnorm(double x, bool lower_tail = true, bool log_p = false);
double qnorm(double p, bool lower_tail = true, bool log_p = false);

// The regularized incomplete beta function I_x(a, b) and its inverse, for 0 < a, b <=
// max_degrees_of_freedom: on the side of the mean the power series or Didonato and Morris's
// continued fraction (summed backwards), the other tail as its complement, the factor
// x^a (1-x)^b / B(a, b) on the log scale in two doubles (log B from a table of log Gamma at
// half-integers to 40 where the parameters are such); the quantile by the shared search on the
// smaller tail's logarithm, with Halley's steps, from a start refined by Newton in the log-odds
// (with a parameter 1/2, from Student's t's Cornish-Fisher start): one to four evaluations at
// the benchmark's points. Held to 2e-14 relative (reference_test.cpp), both tails, the log scale
// beyond 1e-308 included; measured against python3-mpmath within 1.2e-15 for a and b from 1e-3
// to 1e7 (and from 1e-8 to 100), the quantiles within 3e-16 for a and b from 0.5 to 5e6.
double pbeta(double x, double a, double b, bool lower_tail = true, bool log_p = false);
double qbeta(double p, double a, double b, bool lower_tail = true, bool log_p = false);

// Student's t distribution with df > 0 degrees of freedom (not necessarily whole), through
// P(|T| > |x|) = I_y(df/2, 1/2), y = df/(df + x^2), with y and 1 - y = x^2/(df + x^2) both formed
// in two doubles; the quantile searched in |x| with Halley's steps, from the Cornish-Fisher
// expansion to df^-4 where df >= 2 and z^2 < df (one or two evaluations). Held to 2e-14
// relative; measured within 6e-16 (the quantiles 6e-16) for df from 1 to 1e7, tails down to
// e^-5000 on the log scale.
double pt(double x, double df, bool lower_tail = true, bool log_p = false);
double qt(double p, double df, bool lower_tail = true, bool log_p = false);

// The F distribution with df1 > 0 and df2 > 0 degrees of freedom, through
// P(F <= x) = I_y(df1/2, df2/2), y = df1 x/(df1 x + df2), 1 - y = df2/(df1 x + df2) both formed in
// two doubles; the quantile searched in x. Held to 2e-14 relative; measured within 1.1e-15 (the
// quantiles 4e-16) for df1 and df2 from 1 to 1e7.
double pf(double x, double df1, double df2, bool lower_tail = true, bool log_p = false);
double qf(double p, double df1, double df2, bool lower_tail = true, bool log_p = false);

}  // namespace quiquadrado::exact

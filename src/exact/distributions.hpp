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
// distribution, times two) that the distributions take: a tail then needs at most about 20,000
// terms of its series or continued fraction.
inline constexpr double max_degrees_of_freedom = 1e7;

// log Gamma(a) for 0 < a <= 1e300.
double log_gamma(double a);

// The regularized incomplete gamma function: P(a, y) = gamma(a, y) / Gamma(a) with lower_tail,
// Q(a, y) without; R's pgamma(y, a) (rate 1), for 0 < a <= max_degrees_of_freedom / 2.
double pgamma(double y, double a, bool lower_tail = true, bool log_p = false);

// The chi-square distribution with df > 0 degrees of freedom (not necessarily whole).
double dchisq(double x, double df, bool give_log = false);
double pchisq(double x, double df, bool lower_tail = true, bool log_p = false);
double qchisq(double p, double df, bool lower_tail = true, bool log_p = false);

// The non-central chi-square distribution with df > 0 degrees of freedom and non-centrality
// ncp >= 0 (the sum of the squared means), as a Poisson mixture of central ones.
double pnchisq(double x, double df, double ncp, bool lower_tail = true, bool log_p = false);
double qnchisq(double p, double df, double ncp, bool lower_tail = true, bool log_p = false);

// The standard normal distribution.
double dnorm(double x, bool give_log = false);
double pnorm(double x, bool lower_tail = true, bool log_p = false);
double qnorm(double p, bool lower_tail = true, bool log_p = false);

// The regularized incomplete beta function I_x(a, b) and its inverse, a > 0, b > 0.
double pbeta(double x, double a, double b, bool lower_tail = true, bool log_p = false);
double qbeta(double p, double a, double b, bool lower_tail = true, bool log_p = false);

// Student's t distribution with df > 0 degrees of freedom.
double pt(double x, double df, bool lower_tail = true, bool log_p = false);
double qt(double p, double df, bool lower_tail = true, bool log_p = false);

// The F distribution with df1 > 0 and df2 > 0 degrees of freedom.
double pf(double x, double df1, double df2, bool lower_tail = true, bool log_p = false);
double qf(double p, double df1, double df2, bool lower_tail = true, bool log_p = false);

}  // namespace quiquadrado::exact

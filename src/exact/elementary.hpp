// The elementary functions of the exact library, from arithmetic alone: the exponential, the
// logarithm and their companions near zero. Every result here depends only on IEEE double
// operations rounded to nearest (with no contraction into fused multiply-adds) and on frexp,
// ldexp, floor and sqrt, which are exact; so the bits are the same with every C library and on
// every target, the page's WebAssembly included. The C library's log and exp are not: glibc picks
// a variant of its own at run time (one with fused multiply-adds on a processor that has them),
// and musl has others.
//
// Accuracy, tested against the C library's long double functions (tests/exact/elementary_test.cpp,
// tens of thousands of arguments over the whole range of each, normal results): the logarithm
// and log1p within 1 unit in the last place, the exponential within 1.1, expm1 within 1.5,
// log1pmx within 2 for x in (-0.5, 2] and 3 beyond.
#pragma once

namespace quiquadrado::exact {

// e^x: +inf above 709.78..., 0 below -745.13..., NaN for NaN.
double exponential(double x);

// log x: -inf at 0, NaN below 0 and for NaN, +inf at +inf.
double logarithm(double x);

// log(1 + x), accurate for small x: -inf at -1, NaN below -1.
double log_one_plus(double x);

// e^x - 1, accurate for small x.
double exp_minus_one(double x);

// log(1 + x) - x for x > -1, without the cancellation of its two terms for small x.
double log_one_plus_minus(double x);

// log(1 - e^x) for x <= 0 (the log of the complement of a probability given as its logarithm),
// by whichever of log(-expm1(x)) and log1p(-e^x) keeps its accuracy (Maechler, 2012).
double log_one_minus_exp(double x);

// log(e^x + e^y) without overflow or underflow.
double log_add_exp(double x, double y);

}  // namespace quiquadrado::exact

/* quiquadrado/exact.h: the exact library of quiquadrado, for programs in C and in any language
 * that can call C (C++, Python's ctypes, ...).
 *
 * The distributions of the global test of an adjustment (the test of the variance factor) and its
 * follow-ups, and the test itself in every form that adjustment programs print, computed in
 * double with the library's own elementary functions: every result has the same bits on every
 * machine, compiler and C library the library is built with.
 *
 * Building against it (the library is libquiquadrado-exact.so.1):
 *
 *     cc -o app app.c $(pkg-config --cflags --libs quiquadrado-exact)
 *
 * or, with CMake:
 *
 *     find_package(quiquadrado REQUIRED)
 *     target_link_libraries(app PRIVATE quiquadrado::exact)
 *
 * The header is C89 and C++; the library's interface is C's: plain functions, plain structs,
 * int constants. Nothing keeps a state between calls: every function may be called from any
 * thread at any time. No function aborts, throws or writes anywhere but to the result it is
 * given: an argument outside a function's domain gives NaN (the distributions) or a status (the
 * tests). A flag (lower_tail, log_p, give_log) is true when it is not 0.
 *
 * The numbers agree with R's functions of the same names: the same arguments in the same order
 * and the same meaning, boundary values included.
 */
#ifndef QUIQUADRADO_EXACT_H
#define QUIQUADRADO_EXACT_H

#if defined(__GNUC__) && __GNUC__ >= 4
#define QQ_API __attribute__((visibility("default")))
#else
#define QQ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version, "1.0.0" (the project's). */
QQ_API const char* qq_version(void);

/* ---- The distributions ------------------------------------------------------------------------
 *
 *   qq_p...(x, ..., lower_tail, log_p)  P(X <= x) with lower_tail, P(X > x) without; its natural
 *                                       logarithm with log_p (so that a tail of 1e-400, which no
 *                                       double holds, is -921.03...)
 *   qq_q...(p, ..., lower_tail, log_p)  the x whose tail probability is p (given as log p with
 *                                       log_p); q...(0) and q...(1) are the ends of the support
 *   qq_d...(x, ..., give_log)           the density, or its logarithm
 *
 * NaN comes back for a NaN argument, a probability outside [0, 1] (above 0 with log_p), degrees
 * of freedom or a shape not above 0 or above QQ_MAX_DEGREES_OF_FREEDOM (a gamma shape above half
 * of it), a non-centrality below 0 or too large for the library's series.
 */

/* The largest number of degrees of freedom, and of a beta shape, the distributions take. */
#define QQ_MAX_DEGREES_OF_FREEDOM 1e7

/* The chi-square distribution with df degrees of freedom (not necessarily whole). */
QQ_API double qq_pchisq(double x, double df, int lower_tail, int log_p);
QQ_API double qq_qchisq(double p, double df, int lower_tail, int log_p);
QQ_API double qq_dchisq(double x, double df, int give_log);

/* The non-central chi-square distribution, non-centrality ncp >= 0 (the sum of the squared
 * means). */
QQ_API double qq_pnchisq(double x, double df, double ncp, int lower_tail, int log_p);
QQ_API double qq_qnchisq(double p, double df, double ncp, int lower_tail, int log_p);

/* The standard normal distribution (R's with mean 0 and sd 1). */
QQ_API double qq_pnorm(double x, int lower_tail, int log_p);
QQ_API double qq_qnorm(double p, int lower_tail, int log_p);
QQ_API double qq_dnorm(double x, int give_log);

/* Student's t distribution with df degrees of freedom. */
QQ_API double qq_pt(double x, double df, int lower_tail, int log_p);
QQ_API double qq_qt(double p, double df, int lower_tail, int log_p);

/* The F distribution with df1 and df2 degrees of freedom. */
QQ_API double qq_pf(double x, double df1, double df2, int lower_tail, int log_p);
QQ_API double qq_qf(double p, double df1, double df2, int lower_tail, int log_p);

/* The beta distribution, shapes a > 0 and b > 0: the regularized incomplete beta function
 * I_x(a, b) and its inverse. */
QQ_API double qq_pbeta(double x, double a, double b, int lower_tail, int log_p);
QQ_API double qq_qbeta(double p, double a, double b, int lower_tail, int log_p);

/* The gamma distribution of the given shape and rate 1: the regularized incomplete gamma
 * function, P(shape, x) with lower_tail, Q(shape, x) without. */
QQ_API double qq_pgamma(double x, double shape, int lower_tail, int log_p);

/* log Gamma(a), for 0 < a; NaN for a <= 0 (R's lgamma also takes negative a). */
QQ_API double qq_lgamma(double a);

/* ---- Statuses ---------------------------------------------------------------------------------
 *
 * What qq_global_test and qq_variance_ratio_test return: QQ_OK, or why the test cannot be made
 * (a refusal, 1 to 99: a value the test does not take), or QQ_INVALID_ARGUMENT (a null pointer).
 * qq_status_code gives each a stable ASCII name for scripts and logs, qq_status_text a sentence
 * in Portuguese (UTF-8) for the program's users.
 */
enum qq_status {
  QQ_OK = 0,
  QQ_REFUSED_ALPHA = 1,            /* alpha is not a number in (0, 1) */
  QQ_REFUSED_DEGREES = 2,          /* r (or r1, r2) is not a whole number of at least 1 */
  QQ_REFUSED_S0_POSTERIORI = 3,    /* s0^2 (or s0, or v'Pv) is not a positive finite number */
  QQ_REFUSED_S0_PRIORI = 4,        /* sigma0^2 (or sigma0) is not a positive finite number */
  QQ_REFUSED_TOO_LARGE = 5,        /* r above QQ_MAX_DEGREES_OF_FREEDOM, or a quantity beyond the
                                      largest double */
  QQ_REFUSED_ALPHA_UNUSABLE = 6,   /* alpha so near 0 that alpha/2 is not a usable probability */
  QQ_REFUSED_OBSERVATIONS = 7,     /* n, u or d not whole numbers from 0 up, n - u + d below 1,
                                      or not r when r is given too */
  QQ_REFUSED_POSTERIOR_COUNT = 8,  /* none, or more than one, of s0, s0^2 and v'Pv given */
  QQ_REFUSED_PRIOR_COUNT = 9,      /* both sigma0 and sigma0^2 given */
  QQ_REFUSED_ALPHA0 = 10,          /* alpha0 is not a number in (0, 1) */
  QQ_REFUSED_BETA0 = 11,           /* beta0 is not a number in (0, 1) */
  QQ_REFUSED_POWER_RATIO = 12,     /* the ratio k of the power is not a positive finite number */
  QQ_REFUSED_FORM = 13,            /* form is not one of the QQ_FORM_ constants */
  QQ_REFUSED_FIRST_VARIANCE = 14,  /* the F-test's s1^2 is not a positive finite number */
  QQ_REFUSED_SECOND_VARIANCE = 15, /* the F-test's s2^2 is not a positive finite number */
  QQ_INVALID_ARGUMENT = 100,       /* a null pointer where an input or a result belongs */
  QQ_INTERNAL_ERROR = 101          /* the library failed; never expected */
};

/* "ok", "alpha", "degrees", ..., "invalid_argument", "internal_error"; "unknown" for a number that
 * is no status. Never NULL; the string lives as long as the program. */
QQ_API const char* qq_status_code(int status);
/* The reason for a refusal as a sentence in Portuguese, UTF-8 ("" for QQ_OK and for a number that
 * is no status). Never NULL; the string lives as long as the program. */
QQ_API const char* qq_status_text(int status);

/* ---- The global test --------------------------------------------------------------------------
 *
 * With r degrees of freedom (r = n - u + d: observations, unknowns, datum defect), the weighted
 * sum of squared residuals v'Pv = r s0^2 and the a-priori variance factor sigma0^2, the statistic
 * T = v'Pv / sigma0^2 = r s0^2 / sigma0^2 follows the chi-square distribution with r degrees of
 * freedom when sigma0^2 is right. Its three scales, T, s0^2/sigma0^2 = T/r and s0/sigma0 =
 * sqrt(T/r), give the same decision.
 *
 *   QQ_FORM_TWO_SIDED  accepted when chi2(alpha/2; r) <= T <= chi2(1 - alpha/2; r);
 *                      p = 2 min(P(X <= T), P(X > T)), at most 1
 *   QQ_FORM_UPPER      one-sided ("F-test" in some programs): accepted when T <= chi2(1 - alpha; r);
 *                      p = P(X > T)
 *   QQ_FORM_BAARDA     the upper test at the alpha for which its power against the non-centrality
 *                      lambda0 = (z(1 - alpha0/2) + z(beta0))^2 is beta0 (Baarda's B-method)
 *
 * A statistic exactly on a critical value is accepted.
 */
enum qq_form { QQ_FORM_TWO_SIDED = 0, QQ_FORM_UPPER = 1, QQ_FORM_BAARDA = 2 };

enum qq_decision {
  QQ_NO_DECISION = -1,   /* the test was refused */
  QQ_ACCEPTED = 0,       /* lower <= T <= upper */
  QQ_REJECTED_BELOW = 1, /* T < lower: the a-priori precision was too pessimistic */
  QQ_REJECTED_ABOVE = 2  /* T > upper: the observations are less precise than assumed, or
                            blunders, or a wrong model */
};

/* "two_sided", "upper", "baarda"; "accepted", "rejected_below", "rejected_above"; "" for any other
 * number. Never NULL. */
QQ_API const char* qq_form_code(int form);
QQ_API const char* qq_decision_code(int decision);

/* What a report prints. A quantity not given is NaN: give r, or n and u (and d, 0 when not
 * given); exactly one of s0, s0^2 and v'Pv; at most one of sigma0 and sigma0^2 (sigma0 = 1 when
 * neither). Start from qq_global_test_input_init, which sets every quantity to NaN and the rest to
 * its default, then set what the report gives. */
typedef struct qq_global_test_input {
  double alpha;              /* the test's level: 0.05 */
  double degrees_of_freedom; /* r */
  double observations;       /* n */
  double unknowns;           /* u */
  double datum_defect;       /* d */
  double s0;
  double s0_squared;
  double vtpv;               /* v'Pv */
  double sigma0;
  double sigma0_squared;
  int form;                  /* a QQ_FORM_ constant: QQ_FORM_TWO_SIDED */
  double alpha0;             /* the local tests' level (w-test), and the B-method's: 0.001 */
  double beta0;              /* the B-method's power: 0.80 */
  double power_ratio;        /* k: the test's power when the true variance factor is k sigma0^2;
                                NaN (not asked) */
} qq_global_test_input;

/* Sets *input to the defaults above. Does nothing when input is NULL. */
QQ_API void qq_global_test_input_init(qq_global_test_input* input);

/* One quantity on the three scales. */
typedef struct qq_scales {
  double statistic;       /* T = v'Pv / sigma0^2 */
  double variance_ratio;  /* s0^2 / sigma0^2 = T / r */
  double deviation_ratio; /* s0 / sigma0 = sqrt(T / r) */
} qq_scales;

typedef struct qq_interval {
  double lower;
  double upper;
} qq_interval;

typedef struct qq_global_test_result {
  int form;                  /* a QQ_FORM_ constant; -1 when refused */
  double degrees_of_freedom; /* r */
  double alpha;              /* the test's level (the B-method's, computed) */
  double s0_squared;
  double vtpv;
  double sigma0_squared;
  qq_scales value;           /* the statistic on its three scales */
  qq_scales lower;           /* the lower critical value (0 for the one-sided forms) */
  qq_scales upper;           /* the upper critical value */
  int decision;              /* a qq_decision constant; QQ_NO_DECISION when refused */
  double p_value;            /* two-sided: 2 min(P(X <= T), P(X > T)); one-sided: P(X > T) */
  double log_p_value;        /* its natural logarithm, finite where p_value underflows to 0 */
  qq_interval sigma0_squared_interval; /* [v'Pv / chi2(1 - alpha/2; r), v'Pv / chi2(alpha/2; r)] */
  qq_interval sigma0_interval;         /* its square roots */
  double power_ratio;        /* k, NaN when not asked */
  double power;              /* P(reject | true variance factor k sigma0^2), NaN when not asked */
  /* The local tests after a rejection, and the minimal detectable bias. */
  double alpha0;
  double beta0;
  double w_critical;         /* Baarda's w-test: z(1 - alpha0/2) */
  double tau_critical;       /* Pope's tau-test at the test's alpha; NaN for r = 1 */
  double lambda0;            /* (z(1 - alpha0/2) + z(beta0))^2 */
  double sqrt_lambda0;       /* the factor of the minimal detectable bias */
} qq_global_test_result;

/* Makes the test: QQ_OK and *result filled, or a refusal status (or QQ_INVALID_ARGUMENT for a
 * null pointer) and, where result is not NULL, every double of *result NaN, form -1 and decision
 * QQ_NO_DECISION. */
QQ_API int qq_global_test(const qq_global_test_input* input, qq_global_test_result* result);

/* ---- The F-test of the variance factors of two adjustments -----------------------------------
 *
 * F = s1^2 / s2^2 against the F distribution with (r1, r2) degrees of freedom, two-sided at
 * alpha. */
typedef struct qq_variance_ratio_result {
  double ratio;       /* s1^2 / s2^2 */
  double lower;       /* F(alpha/2; r1, r2) */
  double upper;       /* F(1 - alpha/2; r1, r2) */
  int decision;       /* a qq_decision constant; QQ_NO_DECISION when refused */
  double p_value;     /* 2 min(P(F <= ratio), P(F > ratio)), at most 1 */
  double log_p_value;
} qq_variance_ratio_result;

/* QQ_OK and *result filled, or a refusal status (QQ_INVALID_ARGUMENT when result is NULL) and
 * every double of *result NaN and its decision QQ_NO_DECISION. */
QQ_API int qq_variance_ratio_test(double alpha, double s1_squared, double r1, double s2_squared, double r2,
                                  qq_variance_ratio_result* result);

#ifdef __cplusplus
}
#endif

#endif /* QUIQUADRADO_EXACT_H */

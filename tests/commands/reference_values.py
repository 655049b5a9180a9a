#!/usr/bin/python3
# The reference values of tests/commands/commands_test.cpp, from python3-mpmath at 40 digits:
# chi-square and F quantiles, tails, the power and the local tests' values of the worked examples,
# printed with 17 significant digits. Run: /usr/bin/python3 tests/commands/reference_values.py
import mpmath as mp

mp.mp.dps = 40


def pchisq(x, r, lower=True):
    a = mp.mpf(r) / 2
    return mp.gammainc(a, 0, x / 2, regularized=True) if lower else mp.gammainc(a, x / 2, mp.inf, regularized=True)


def qchisq(p, r, lower=True):
    # the x with P(X <= x) = p (lower) or P(X > x) = p; bisection on the log of the tail
    p = mp.mpf(p)
    lo, hi = mp.mpf(0), mp.mpf(r) + 100 * mp.sqrt(r) + 1000
    for _ in range(400):
        mid = (lo + hi) / 2
        tail = pchisq(mid, r, lower)
        if (tail < p) == lower:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def pbeta(x, a, b, lower=True):
    return mp.betainc(a, b, 0, x, regularized=True) if lower else mp.betainc(a, b, x, 1, regularized=True)


def qbeta_upper(p, a, b):
    lo, hi = mp.mpf(0), mp.mpf(1)
    for _ in range(400):
        mid = (lo + hi) / 2
        if pbeta(mid, a, b, False) > p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def qf(p, r1, r2, lower=True):
    # F = (r2/r1) * B/(1-B) with B ~ Beta(r1/2, r2/2)
    a, b = mp.mpf(r1) / 2, mp.mpf(r2) / 2
    q = mp.mpf(p) if lower else 1 - mp.mpf(p)
    lo, hi = mp.mpf(0), mp.mpf(1)
    for _ in range(400):
        mid = (lo + hi) / 2
        if pbeta(mid, a, b) < q:
            lo = mid
        else:
            hi = mid
    x = (lo + hi) / 2
    return mp.mpf(r2) / r1 * x / (1 - x)


def pf(f, r1, r2, lower=True):
    a, b = mp.mpf(r1) / 2, mp.mpf(r2) / 2
    x = r1 * f / (r1 * f + r2)
    return pbeta(x, a, b, lower)


def show(name, value):
    print(f"{name} = {mp.nstr(value, 17, min_fixed=-30, max_fixed=30)}")


print("# critical values chi2(alpha/2; r), chi2(1 - alpha/2; r)")
for alpha in ["0.01", "0.05", "0.1"]:
    for r in [1, 2, 10, 30, 100, 1000]:
        a2 = mp.mpf(alpha) / 2
        show(f"alpha {alpha} r {r} lower", qchisq(a2, r))
        show(f"alpha {alpha} r {r} upper", qchisq(a2, r, False))

print("# r = 10, alpha = 0.05, s0^2 = 1.8")
r, t = 10, mp.mpf("1.8") * 10
lo, up = qchisq(mp.mpf("0.025"), r), qchisq(mp.mpf("0.025"), r, False)
show("p", 2 * min(pchisq(t, r), pchisq(t, r, False)))
show("interval lower", t / up)
show("interval upper", t / lo)
show("power k=2", pchisq(up / 2, r, False) + pchisq(lo / 2, r))
z = mp.sqrt(2) * mp.erfinv(1 - mp.mpf("0.001"))  # z(1 - alpha0/2)
zb = mp.sqrt(2) * mp.erfinv(2 * mp.mpf("0.8") - 1)  # z(beta0)
show("w critical", z)
show("lambda0", (z + zb) ** 2)
show("tau critical r=10 alpha=0.05", mp.sqrt(r * qbeta_upper(mp.mpf("0.05"), mp.mpf(1) / 2, mp.mpf(r - 1) / 2)))

print("# r = 288, v'Pv = 336.64")
r, t = 288, mp.mpf("336.64")
lo, up = qchisq(mp.mpf("0.025"), r), qchisq(mp.mpf("0.025"), r, False)
show("ratio", t / r)
show("lower ratio", lo / r)
show("upper ratio", up / r)
show("p two-sided", 2 * min(pchisq(t, r), pchisq(t, r, False)))
show("one-sided upper ratio", qchisq(mp.mpf("0.05"), r, False) / r)
show("p one-sided", pchisq(t, r, False))

print("# F-test 1.89 / 0.69 with (20, 20)")
f = mp.mpf("1.89") / mp.mpf("0.69")
show("F", f)
show("F lower", qf(mp.mpf("0.025"), 20, 20))
show("F upper", qf(mp.mpf("0.025"), 20, 20, False))
show("F p", 2 * min(pf(f, 20, 20), pf(f, 20, 20, False)))

print("# far p-values: r = 10, s0^2 = 100 and 1000")
for s2 in ["100", "1000"]:
    t = 10 * mp.mpf(s2)
    show(f"p s0^2 {s2}", 2 * pchisq(t, 10, False))

print("# Baarda's B-method, r = 10, alpha0 = 0.001, beta0 = 0.80")


def pnchisq_upper(x, r, ncp):
    # P(X' > x) for the non-central chi-square: a Poisson mixture of central ones
    half = ncp / 2
    total, j = mp.mpf(0), 0
    while True:
        weight = mp.exp(-half) * half ** j / mp.factorial(j)
        total += weight * pchisq(x, r + 2 * j, False)
        if j > half and weight < mp.mpf(10) ** -45:
            return total
        j += 1


lam = (z + zb) ** 2
lo, hi = mp.mpf(0), mp.mpf(200)
for _ in range(200):
    mid = (lo + hi) / 2
    if pnchisq_upper(mid, 10, lam) > mp.mpf("0.8"):
        lo = mid
    else:
        hi = mid
critical = (lo + hi) / 2
show("baarda critical T", critical)
show("baarda alpha", pchisq(critical, 10, False))

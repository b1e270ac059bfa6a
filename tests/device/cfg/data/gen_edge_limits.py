#!/usr/bin/env python3
"""Exact expected values of the PRBS edge limit and the pulse's longest fall edge, worked
out from their formulas in extended precision (numpy.longdouble is the x87 80-bit type on
x86-64 Linux, the test's long double). A square root takes its radicand rounded to double,
as the formulas say. Prints the C++ long double literals that the tests use."""
import numpy as np

L = np.longdouble


def root(x):
    return L(np.sqrt(np.float64(x)))


def prbs_edge(rate):
    t = (L("3e8") / L(rate)) * L("3.3333") * L("0.8")
    s = np.float64(t * t + L(np.float64(0.49)))
    return L(np.sqrt(s)) * L("1e-9")


def max_fall_edge(period, width, rise):
    ei, wd, c, k = L("5e-9"), L("8e-9"), L("5.8e-9"), L("0.625")
    min_edge, max_edge = L("1e-8"), L("22.4")
    p, w, r = L(period), L(width), L(rise)
    x = p - w if w > p / 2 else w
    t1 = (x - c - k * r) / k
    t2 = root(r * r - ei * ei) + (x - c - wd) / k
    s = root(ei * ei + t2 * t2)
    u = min(t1, s) - L("1e-11")
    u = min(u, max_edge)
    return max(u, min_edge)


def lit(x):
    return np.format_float_scientific(x, unique=True) + "L"


for rate in ["1e6", "1e7", "2.964e7", "3e8"]:
    print(f"prbs edge at {rate}: {lit(prbs_edge(rate))}")
for args in [("1e-6", "2e-7", "1e-8"), ("1e-3", "2e-4", "1e-8"), ("1e-6", "8e-7", "2e-8")]:
    print(f"max fall edge {args}: {lit(max_fall_edge(*args))}")

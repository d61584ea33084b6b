// The transfer function of a linear stage: H(z) = N(z) / D(z), polynomials in z^-1 whose
// coefficients are the stage's own (the same doubles its recursion multiplies by), so that a
// filter's gain, phase and delay are those of the coefficients it runs with. The single-precision
// steps and the rounding of the stored elements are not part of it.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace seriesfilters {

// c[0] + c[1] z^-1 + ... + c[terms - 1] z^-(terms - 1).
struct Polynomial {
  static constexpr int kMostTerms = 24;
  double c[kMostTerms] = {};
  int terms = 1;

  static constexpr Polynomial Of(std::initializer_list<double> coefficients) {
    Polynomial p;
    p.terms = 0;
    for (const double x : coefficients) p.c[p.terms++] = x;
    return p;
  }

  friend constexpr Polynomial operator*(const Polynomial& a, const Polynomial& b) {
    Polynomial p;
    p.terms = a.terms + b.terms - 1;
    for (int i = 0; i < a.terms; ++i) {
      for (int j = 0; j < b.terms; ++j) p.c[i + j] += a.c[i] * b.c[j];
    }
    return p;
  }
  friend constexpr Polynomial operator+(const Polynomial& a, const Polynomial& b) {
    Polynomial p;
    p.terms = a.terms > b.terms ? a.terms : b.terms;
    for (int i = 0; i < p.terms; ++i) {
      p.c[i] = (i < a.terms ? a.c[i] : 0.0) + (i < b.terms ? b.c[i] : 0.0);
    }
    return p;
  }
  friend constexpr Polynomial operator*(double k, const Polynomial& a) {
    Polynomial p = a;
    for (int i = 0; i < p.terms; ++i) p.c[i] = k * p.c[i];
    return p;
  }
};

// Q(N(z) / D(z)): a rational function of z^-1, and a polynomial of it (Q(u) = u for most stages).
// Kept in that form, not multiplied out, so that it is evaluated as the stages compute: multiplying
// out (1 - g z^-1)^5 would cancel digits near the trend.
struct RationalFactor {
  Polynomial numerator = Polynomial::Of({1.0});
  Polynomial denominator = Polynomial::Of({1.0});
  Polynomial outer = Polynomial::Of({0.0, 1.0});
};

// A filter's transfer function: the product of its stages' factors.
struct TransferFunction {
  static constexpr int kMostFactors = 8;
  RationalFactor factors[kMostFactors];
  int count = 0;

  static constexpr TransferFunction Of(const RationalFactor& factor) {
    TransferFunction h;
    h.factors[0] = factor;
    h.count = 1;
    return h;
  }

  // A stage followed by another: the product.
  friend constexpr TransferFunction operator*(const TransferFunction& a,
                                              const TransferFunction& b) {
    TransferFunction h = a;
    for (int k = 0; k < b.count; ++k) h.factors[h.count++] = b.factors[k];
    return h;
  }
};

}  // namespace seriesfilters

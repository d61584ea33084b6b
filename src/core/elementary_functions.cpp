// exp and cos correctly rounded, in double arithmetic alone.
//
// Each function reduces its argument exactly (or to about 2^-104), evaluates a table value and a
// short polynomial in double-double arithmetic to about 2^-77, and returns the rounded sum when
// every value within the error bound rounds to the same double. Otherwise, about once in a
// million arguments, it evaluates again with longer polynomials and double-double arithmetic
// throughout, to about 2^-100, and applies the same test with the smaller bound.
#include "core/elementary_functions.h"

#include <cstdint>
#include <limits>

#include "core/elementary_function_tables.h"
#include "core/numeric.h"

namespace seriesfilters {
namespace {

// ---- Double-double arithmetic: a value as the unevaluated sum hi + lo, |lo| <= ulp(hi) / 2 ----

struct DoubleDouble {
  double hi;
  double lo;
};

// a + b exactly, for |a| >= |b| or a = 0.
inline DoubleDouble FastTwoSum(double a, double b) {
  const double sum = a + b;
  return {sum, b - (sum - a)};
}

// a + b exactly.
inline DoubleDouble TwoSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  const double aPart = sum - bPart;
  return {sum, (a - aPart) + (b - bPart)};
}

// a as two halves of 26 bits each (Veltkamp), for |a| < 2^995.
inline DoubleDouble Split(double a) {
  const double scaled = 134217729.0 * a;  // (2^27 + 1) a
  const double hi = scaled - (scaled - a);
  return {hi, a - hi};
}

// a * b exactly (Dekker), without a fused multiply-add, from a and b and their splits.
inline DoubleDouble TwoProduct(double a, DoubleDouble x, double b, DoubleDouble y) {
  const double product = a * b;
  const double error = ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
  return {product, error};
}

inline DoubleDouble TwoProduct(double a, double b) { return TwoProduct(a, Split(a), b, Split(b)); }

// a * a exactly, from a and its split.
inline DoubleDouble TwoSquare(double a, DoubleDouble x) {
  const double square = a * a;
  return {square, ((x.hi * x.hi - square) + 2.0 * (x.hi * x.lo)) + x.lo * x.lo};
}

inline DoubleDouble Add(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble high = TwoSum(a.hi, b.hi);
  const DoubleDouble low = TwoSum(a.lo, b.lo);
  const DoubleDouble sum = FastTwoSum(high.hi, high.lo + low.hi);
  return FastTwoSum(sum.hi, sum.lo + low.lo);
}

inline DoubleDouble Multiply(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble product = TwoProduct(a.hi, b.hi);
  return FastTwoSum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline DoubleDouble Negated(DoubleDouble a) { return {-a.hi, -a.lo}; }

inline DoubleDouble InverseFactorial(int n) {
  return {kInverseFactorial[n][0], kInverseFactorial[n][1]};
}

// The rounding test: whether every value within `bound` of y.hi + y.lo (|y.lo| below about
// ulp(y.hi)) rounds to the same double; then that double, `*rounded`, is the correctly rounded
// value of anything y approximates to within `bound` (otherwise `*rounded` is of no use). The
// bound is taken a little larger than the error, which covers the rounding of y.lo +- bound.
inline bool RoundsAlike(DoubleDouble y, double bound, double* rounded) {
  *rounded = y.hi + (y.lo + bound);
  return *rounded == y.hi + (y.lo - bound);
}

// x rounded to an integer (to nearest), for |x| < 2^51.
inline double NearestInteger(double x) {
  constexpr double kShifter = 0x1.8p52;
  return (x + kShifter) - kShifter;
}

// 2^e for -1022 <= e <= 1023.
inline double PowerOfTwo(int e) {
  return BitCast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

// An unsigned 32-bit integer as a double, without the x87 conversions that 32-bit x86 compilers
// use for unsigned operands.
inline double FromWord(std::uint32_t word) {
  return BitCast<double>(0x4330000000000000ull | word) - 0x1p52;
}

// ---- exp ----

// Error bounds of the two evaluations of 2^(j/128) e^r, relative; a little above the analysed
// 2^-77 and 2^-103.
constexpr double kFastExpError = 0x1p-74;
constexpr double kAccurateExpError = 0x1p-98;

// t e^r for t = 2^(j/128) and r = r.hi + r.lo, |r| <= ln 2 / 256 (a little more), with the
// polynomial to r^7 and double-double arithmetic only where a term exceeds 2^-30. The result is
// left as a sum of a double and a small correction.
DoubleDouble FastExpOfReduced(DoubleDouble t, DoubleDouble r) {
  const DoubleDouble rSplit = Split(r.hi);
  const DoubleDouble square = TwoSquare(r.hi, rSplit);
  const double half = 0.5 * square.hi;
  const double cube = r.hi * square.hi;
  const double c3 = kInverseFactorial[3][0], c4 = kInverseFactorial[4][0];
  const double c5 = kInverseFactorial[5][0], c6 = kInverseFactorial[6][0];
  const double c7 = kInverseFactorial[7][0];
  const double tail = cube * ((c3 + c4 * r.hi) + square.hi * ((c5 + c6 * r.hi) + c7 * square.hi));
  // e^r - 1 = r.hi + r.hi^2/2 + tail + r.lo (1 + r.hi + r.hi^2/2)
  const DoubleDouble p = FastTwoSum(r.hi, half);
  const double pLow = p.lo + (0.5 * square.lo + (r.lo + (r.lo * (r.hi + half) + tail)));
  // t (1 + p) = t.hi + t.hi p.hi + (t.lo + t.hi p.lo + t.lo p.hi)
  const DoubleDouble scaled = TwoProduct(t.hi, p.hi);
  const DoubleDouble sum = FastTwoSum(t.hi, scaled.hi);
  return {sum.hi, sum.lo + (t.lo + (scaled.lo + (t.hi * pLow + t.lo * p.hi)))};
}

// The same to about 2^-103: the polynomial to r^10, its terms above 2^-60 in double-double.
DoubleDouble AccurateExpOfReduced(DoubleDouble t, DoubleDouble r) {
  double upper = kInverseFactorial[10][0];
  for (int n = 9; n >= 6; --n) upper = kInverseFactorial[n][0] + r.hi * upper;
  DoubleDouble q = {upper, 0.0};
  for (int n = 5; n >= 1; --n) q = Add(InverseFactorial(n), Multiply(r, q));
  const DoubleDouble p = Multiply(r, q);  // e^r - 1
  return Add(t, Multiply(t, p));
}

// y 2^e, where `rounded` is y rounded. Below 2^-1022, where the doubles are spaced 2^-1074 as in
// [2^-1022, 2^-1021), the sum 2^-1022 + y 2^e is rounded once, and 2^-1022 taken away exactly.
inline double Scaled(double rounded, DoubleDouble y, int e) {
  if (e > 1023) return (rounded * PowerOfTwo(e - 1)) * 2.0;
  if (e >= -1021 || (e == -1022 && rounded >= 1.0)) return rounded * PowerOfTwo(e);
  const double scale = PowerOfTwo(e + 1022);
  const DoubleDouble shifted = TwoSum(1.0, y.hi * scale);
  const double sum = shifted.hi + (shifted.lo + y.lo * scale);
  return (sum - 1.0) * 0x1p-1022;
}

// ---- cos ----

// Error bounds of the two evaluations of cos or sin of a reduced angle: relative, plus, for the
// sine, whose value may be small against its terms, an absolute part. A little above the
// analysed 2^-77 and 2^-101.
constexpr double kFastCosError = 0x1p-74;
constexpr double kFastSinAbsoluteError = 0x1p-75;
constexpr double kAccurateCosError = 0x1p-97;

// x = quadrant pi/2 + r, modulo 2 pi, with |r| <= pi/4 (a little more), r within `error` of the
// exact remainder.
struct ReducedAngle {
  DoubleDouble r;
  int quadrant;
  double error;
};

// For 0 <= a < 2^23: a - k pi/2 with pi/2 in four parts, the first three products exact.
ReducedAngle ReduceModerateAngle(double a) {
  const double k = NearestInteger(a * kTwoByPi);
  // Exact: k pi/2's first part and a are multiples of ulp(a), and the difference is below 1.
  const double first = a - k * kHalfPiParts[0];
  const DoubleDouble second = TwoSum(first, -k * kHalfPiParts[1]);
  const DoubleDouble third = TwoSum(second.hi, -k * kHalfPiParts[2]);
  const double low = (second.lo + third.lo) - k * kHalfPiParts[3];
  return {TwoSum(third.hi, low), static_cast<int>(k) & 3, 0x1p-104};
}

// Bits [position, position + 32) of a little-endian array of 32-bit words.
std::uint32_t WordAt(const std::uint32_t* words, int count, int position) {
  const int index = position / 32;
  const int shift = position % 32;
  std::uint32_t word = index < count ? words[index] >> shift : 0;
  if (shift > 0 && index + 1 < count) word |= words[index + 1] << (32 - shift);
  return word;
}

// For 2^23 <= a < 2^1024: a (2/pi) modulo 4 from the digits of 2/pi that matter (Payne and
// Hanek), in integer arithmetic: a = m 2^exponent, and of a (2/pi) only the digits of weight
// below 2^2 are formed, down to 2^-192.
ReducedAngle ReduceLargeAngle(double a) {
  const std::uint64_t bits = BitCast<std::uint64_t>(a);
  const int exponent = static_cast<int>(bits >> 52) - 1075;
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  // Digits of 2/pi before word `first` give multiples of 4; eight words follow.
  constexpr int kDigitWords = 8;
  const int first = exponent >= 34 ? (exponent - 34) / 32 + 1 : 0;
  constexpr int kProductWords = kDigitWords + 2;
  std::uint32_t product[kProductWords] = {};
  const std::uint64_t mLow = static_cast<std::uint32_t>(m);
  const std::uint64_t mHigh = m >> 32;
  for (int i = 0; i < kDigitWords; ++i) {
    const std::uint64_t digits = kTwoByPiDigits[first + kDigitWords - 1 - i];
    std::uint64_t sum = product[i] + digits * mLow;
    product[i] = static_cast<std::uint32_t>(sum);
    sum = product[i + 1] + digits * mHigh + (sum >> 32);
    product[i + 1] = static_cast<std::uint32_t>(sum);
    for (int k = i + 2; k < kProductWords; ++k) {
      sum = product[k] + (sum >> 32);
      product[k] = static_cast<std::uint32_t>(sum);
    }
  }
  // The product carries `point` bits after the binary point (at least 223).
  const int point = 32 * (first + kDigitWords) - exponent;
  int quadrant = static_cast<int>(WordAt(product, kProductWords, point) & 3);
  constexpr int kFractionWords = 6;
  std::uint32_t fraction[kFractionWords];
  for (int i = 0; i < kFractionWords; ++i) {
    fraction[i] = WordAt(product, kProductWords, point - 32 * (kFractionWords - i));
  }
  // A fraction of a half or more is the next quadrant less the complement.
  const bool negative = (fraction[kFractionWords - 1] >> 31) != 0;
  if (negative) {
    quadrant = (quadrant + 1) & 3;
    std::uint32_t borrow = 0;
    for (std::uint32_t& word : fraction) {
      const std::uint64_t difference = std::uint64_t{0} - word - borrow;
      word = static_cast<std::uint32_t>(difference);
      borrow = (difference >> 32) != 0 ? 1 : 0;
    }
  }
  DoubleDouble f = {0.0, 0.0};
  double weight = 0x1p-192;
  for (const std::uint32_t word : fraction) {
    f = Add(f, {FromWord(word) * weight, 0.0});
    weight *= 0x1p32;
  }
  DoubleDouble r = Multiply(f, {kHalfPi[0], kHalfPi[1]});
  if (negative) r = Negated(r);
  return {r, quadrant, 0x1p-101 * Magnitude(r.hi) + 0x1p-168};
}

struct SineCosine {
  DoubleDouble sine;
  DoubleDouble cosine;
};

// sin(j/128), cos(j/128).
inline SineCosine TableEntry(int j) {
  const double* entry = kSinCosTable[j];
  return {{entry[0], entry[1]}, {entry[2], entry[3]}};
}

// cos(b + t) or, if `sine`, sin(b + t), for b = j/128 with sin b, cos b from `entry` and
// |t| <= 1/256: the polynomials to t^8 and t^7, double-double only for terms above 2^-30. The
// result is left as a sum of a double and a small correction.
DoubleDouble FastCosOrSin(const SineCosine& entry, DoubleDouble t, bool sine) {
  const DoubleDouble tSplit = Split(t.hi);
  const DoubleDouble square = TwoSquare(t.hi, tSplit);
  const double z = square.hi;
  const double c3 = kInverseFactorial[3][0], c4 = kInverseFactorial[4][0];
  const double c5 = kInverseFactorial[5][0], c6 = kInverseFactorial[6][0];
  const double c7 = kInverseFactorial[7][0], c8 = kInverseFactorial[8][0];
  // cos t - 1 = cosHigh + cosLow, sin t - t = sinTail.
  const double cosHigh = -0.5 * z;
  const double cosLow = (-0.5 * square.lo - t.hi * t.lo) + (z * z) * (c4 - z * (c6 - z * c8));
  const double sinTail = -(t.hi * z) * (c3 - z * (c5 - z * c7)) - 0.5 * z * t.lo;
  const DoubleDouble s = entry.sine;
  const DoubleDouble c = entry.cosine;
  // The first factor is the one multiplied by t, the second by cos t - 1.
  const DoubleDouble byT = sine ? c : s;
  const DoubleDouble byCos = sine ? s : c;
  const DoubleDouble linear = TwoProduct(byT.hi, Split(byT.hi), t.hi, tSplit);
  const DoubleDouble quadratic = TwoProduct(byCos.hi, cosHigh);
  const double linearLow = linear.lo + (byT.lo * t.hi + byT.hi * t.lo);
  const double quadraticLow = (quadratic.lo + byCos.lo * cosHigh) + byCos.hi * cosLow;
  const double cubic = byT.hi * sinTail;
  if (!sine) {
    // cos(b + t) = c - s t + c (cos t - 1) - s (sin t - t)
    const DoubleDouble u = FastTwoSum(c.hi, -linear.hi);
    const DoubleDouble w = FastTwoSum(u.hi, quadratic.hi);
    return {w.hi, ((((u.lo + w.lo) + c.lo) - linearLow) + quadraticLow) - cubic};
  }
  // sin(b + t) = s + c t + s (cos t - 1) + c (sin t - t)
  const DoubleDouble u = FastTwoSum(s.hi, linear.hi);
  const DoubleDouble w = FastTwoSum(u.hi, quadratic.hi);
  return {w.hi, ((((u.lo + w.lo) + s.lo) + linearLow) + quadraticLow) + cubic};
}

// The same to about 2^-102: the polynomials to t^10 and t^11, double-double for the terms above
// 2^-60.
DoubleDouble AccurateCosOrSin(const SineCosine& entry, DoubleDouble t, bool sine) {
  const DoubleDouble z = Multiply(t, t);
  // cos t = 1 - z/2 + z^2/4! - z^3/6! + z^4/8! - z^5/10!
  const double cosUpper =
      -kInverseFactorial[6][0] + z.hi * (kInverseFactorial[8][0] - z.hi * kInverseFactorial[10][0]);
  DoubleDouble cosT = Add(InverseFactorial(4), Multiply(z, {cosUpper, 0.0}));
  cosT = Add(Negated(InverseFactorial(2)), Multiply(z, cosT));
  cosT = Add(InverseFactorial(0), Multiply(z, cosT));
  // sin t = t (1 - z/3! + z^2/5! - z^3/7! + z^4/9! - z^5/11!)
  const double sinUpper =
      -kInverseFactorial[7][0] + z.hi * (kInverseFactorial[9][0] - z.hi * kInverseFactorial[11][0]);
  DoubleDouble sinT = Add(InverseFactorial(5), Multiply(z, {sinUpper, 0.0}));
  sinT = Add(Negated(InverseFactorial(3)), Multiply(z, sinT));
  sinT = Add(InverseFactorial(0), Multiply(z, sinT));
  sinT = Multiply(t, sinT);
  if (!sine) return Add(Multiply(entry.cosine, cosT), Negated(Multiply(entry.sine, sinT)));
  return Add(Multiply(entry.sine, cosT), Multiply(entry.cosine, sinT));
}

}  // namespace

double CorrectlyRoundedExp(double x, Evaluation* evaluation) {
  if (evaluation != nullptr) *evaluation = Evaluation::kDirect;
  if (!(x > -746.0)) return x == x ? 0.0 : x + x;  // below 2^-1076, or NaN
  if (x > 710.0) return std::numeric_limits<double>::infinity();
  // x = k ln2/128 + r, with k = 128 e + j and |r| <= ln2/256 (a little more).
  const double k = NearestInteger(x * k128ByLn2);
  // Exact: k ln2/128's first part is a multiple of ulp(x) when k is not 0, and r is small.
  const double first = x - k * kLn2By128[0];
  const DoubleDouble second = TwoSum(first, -k * kLn2By128[1]);
  // Enough for the fast evaluation: r.lo may exceed ulp(r.hi) / 2 by |k ln2/128's third part|.
  const DoubleDouble r = {second.hi, second.lo - k * kLn2By128[2]};
  const int kInteger = static_cast<int>(k);
  const int j = kInteger & 127;
  const int e = (kInteger - j) / 128;
  const DoubleDouble t = {kExp2Table[j][0], kExp2Table[j][1]};
  DoubleDouble y = FastExpOfReduced(t, r);
  double rounded;
  if (RoundsAlike(y, kFastExpError * y.hi, &rounded)) {
    if (evaluation != nullptr) *evaluation = Evaluation::kFast;
  } else {
    y = AccurateExpOfReduced(t, TwoSum(r.hi, r.lo));
    // Where even this is undecided (no argument of the promised domain), its rounding stands.
    const bool decided = RoundsAlike(y, kAccurateExpError * y.hi, &rounded);
    if (!decided) rounded = y.hi + y.lo;
    if (evaluation != nullptr)
      *evaluation = decided ? Evaluation::kAccurate : Evaluation::kUndecided;
  }
  return Scaled(rounded, y, e);
}

double CorrectlyRoundedCos(double x, Evaluation* evaluation) {
  if (evaluation != nullptr) *evaluation = Evaluation::kDirect;
  const double a = Magnitude(x);
  if (!(a <= std::numeric_limits<double>::max())) return x - x;  // NaN for NaN and infinities
  if (a < 0x1p-27) return 1.0;  // 1 - a^2/2 is above 1 - 2^-55, so rounds to 1
  // a = quadrant pi/2 + r; below pi/4, r = a exactly.
  const ReducedAngle reduced = a <= 0x1.921fb54442d18p-1 ? ReducedAngle{{a, 0.0}, 0, 0.0}
                               : a < 0x1p23              ? ReduceModerateAngle(a)
                                                         : ReduceLargeAngle(a);
  // cos(quadrant pi/2 + r) is cos r, -sin r, -cos r or sin r; both are taken at |r|.
  const bool sine = (reduced.quadrant & 1) != 0;
  const bool rNegative = reduced.r.hi < 0.0;
  const DoubleDouble magnitude = rNegative ? Negated(reduced.r) : reduced.r;
  const bool negative = sine ? ((reduced.quadrant == 1) != rNegative) : reduced.quadrant == 2;
  // |r| = j/128 + t with |t| <= 1/256: t is exact, j/128 and |r| being within a factor 2.
  const double nearest = NearestInteger(magnitude.hi * 128.0);
  const DoubleDouble t = {magnitude.hi - nearest * 0x1p-7, magnitude.lo};
  const int j = static_cast<int>(nearest);
  const SineCosine entry = TableEntry(j > 101 ? 101 : j);
  DoubleDouble y = FastCosOrSin(entry, t, sine);
  const double absoluteError = reduced.error + (sine ? kFastSinAbsoluteError : 0.0);
  double rounded;
  if (RoundsAlike(y, kFastCosError * Magnitude(y.hi) + absoluteError, &rounded)) {
    if (evaluation != nullptr) *evaluation = Evaluation::kFast;
  } else {
    y = AccurateCosOrSin(entry, t, sine);
    const double bound = kAccurateCosError * Magnitude(y.hi) + reduced.error;
    const bool decided = RoundsAlike(y, bound, &rounded);
    if (!decided) rounded = y.hi + y.lo;
    if (evaluation != nullptr)
      *evaluation = decided ? Evaluation::kAccurate : Evaluation::kUndecided;
  }
  return negative ? -rounded : rounded;
}

}  // namespace seriesfilters

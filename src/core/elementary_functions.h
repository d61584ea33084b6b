// The library's own exp and cos, correctly rounded (to nearest) where the coefficient design
// calls them, so that the coefficients have the same bits on every platform and C runtime.
//
// Correct rounding is promised, and verified exhaustively by tools/verify_elementary_functions,
// on the arguments that come from a 32-bit signed period p, widened to double:
//   CorrectlyRoundedExp(-4.442208259999999 / p)
//   CorrectlyRoundedCos((254.51999999999998 / p) * 0.017453292519444445)
// with the divisions and the product rounded in double as written, including p = 0, where they
// are exp(-inf) = 0 and cos(+inf) = NaN. Every other double argument gives a sane result: NaN
// for NaN, exp overflowing to +inf and underflowing to 0, cos of an infinity NaN, and otherwise a
// value within an ulp of the exact one, nearly always the correctly rounded one.
//
// Only double arithmetic (SSE2 on 32-bit x86, no long double, no fused multiply-add) and integer
// arithmetic are used; 32-bit x86 still returns the result in an x87 register, which holds it
// exactly. Neither the C runtime's math functions nor the floating-point environment beyond round
// to nearest are relied on, and under the default environment nothing traps.
#pragma once

namespace seriesfilters {

// Which evaluation gave a result, for the verification tool: none (special arguments and
// arguments whose result is plain), the fast one, the accurate one, or the accurate one although
// even its error bound straddles a rounding boundary.
enum class Evaluation { kDirect, kFast, kAccurate, kUndecided };

double CorrectlyRoundedExp(double x, Evaluation* evaluation = nullptr);
double CorrectlyRoundedCos(double x, Evaluation* evaluation = nullptr);

}  // namespace seriesfilters

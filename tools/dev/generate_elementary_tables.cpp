// Prints src/core/elementary_function_tables.h, the constants of the correctly rounded exp and
// cos, computed with MPFR (at 300 bits, the digits of 2/pi at more) and rounded to nearest: a
// value split into parts has each part the nearest number of its width to what the parts
// before it leave.
//
//   generate_elementary_tables > src/core/elementary_function_tables.h
#include <mpfr.h>

#include <cstdio>

namespace {

constexpr mpfr_prec_t kWorkingBits = 300;

// The parts of `value`, of the given widths in bits, as hexadecimal doubles.
void PrintParts(const char* declaration, mpfr_t value, const int* widths, int parts) {
  mpfr_t rest, part;
  mpfr_init2(rest, kWorkingBits);
  mpfr_set(rest, value, MPFR_RNDN);
  std::printf("%s = {\n", declaration);
  for (int i = 0; i < parts; ++i) {
    mpfr_init2(part, widths[i]);
    mpfr_set(part, rest, MPFR_RNDN);
    std::printf("    %a,\n", mpfr_get_d(part, MPFR_RNDN));
    mpfr_sub(rest, rest, part, MPFR_RNDN);
    mpfr_clear(part);
  }
  std::printf("};\n");
  mpfr_clear(rest);
}

// `value` as hi, lo: the nearest double and the nearest double to the remainder.
void PrintDoubleDouble(mpfr_t value) {
  const int widths[] = {53, 53};
  mpfr_t rest, part;
  mpfr_init2(rest, kWorkingBits);
  mpfr_set(rest, value, MPFR_RNDN);
  for (int i = 0; i < 2; ++i) {
    mpfr_init2(part, widths[i]);
    mpfr_set(part, rest, MPFR_RNDN);
    std::printf("%s%a", i > 0 ? ", " : "", mpfr_get_d(part, MPFR_RNDN));
    mpfr_sub(rest, rest, part, MPFR_RNDN);
    mpfr_clear(part);
  }
  mpfr_clear(rest);
}

}  // namespace

int main() {
  mpfr_t x, y, z;
  mpfr_inits2(kWorkingBits, x, y, z, static_cast<mpfr_ptr>(nullptr));
  std::printf(
      "// The constants of the correctly rounded exp and cos, printed by\n"
      "// tools/generate_elementary_tables from MPFR values. Do not edit by hand.\n"
      "#pragma once\n\n#include <cstdint>\n\nnamespace seriesfilters {\n\n");

  mpfr_const_log2(x, MPFR_RNDN);
  mpfr_div_ui(x, x, 128, MPFR_RNDN);
  std::printf(
      "// ln 2 / 128 in three parts, the first two of 35 bits: their products with an integer\n"
      "// below 2^18 are exact.\n");
  const int ln2Widths[] = {35, 35, 53};
  PrintParts("inline constexpr double kLn2By128[3]", x, ln2Widths, 3);
  mpfr_ui_div(y, 1, x, MPFR_RNDN);
  std::printf("inline constexpr double k128ByLn2 = %a;\n\n", mpfr_get_d(y, MPFR_RNDN));

  mpfr_const_pi(x, MPFR_RNDN);
  mpfr_div_ui(x, x, 2, MPFR_RNDN);
  std::printf(
      "// pi / 2 in four parts, the first three of 30 bits: their products with an integer\n"
      "// below 2^23 are exact. Also as a double-double, and 2 / pi.\n");
  const int halfPiWidths[] = {30, 30, 30, 53};
  PrintParts("inline constexpr double kHalfPiParts[4]", x, halfPiWidths, 4);
  std::printf("inline constexpr double kHalfPi[2] = {");
  PrintDoubleDouble(x);
  std::printf("};\n");
  mpfr_ui_div(y, 1, x, MPFR_RNDN);
  std::printf("inline constexpr double kTwoByPi = %a;\n\n", mpfr_get_d(y, MPFR_RNDN));

  std::printf(
      "// 1/n! as double-doubles, n = 0 to 13.\n"
      "inline constexpr double kInverseFactorial[14][2] = {\n");
  mpfr_set_ui(z, 1, MPFR_RNDN);
  for (int n = 0; n <= 13; ++n) {
    if (n > 0) mpfr_div_ui(z, z, n, MPFR_RNDN);
    std::printf("    {");
    PrintDoubleDouble(z);
    std::printf("},\n");
  }
  std::printf("};\n\n");

  std::printf(
      "// 2^(j/128) as double-doubles, j = 0 to 127.\n"
      "inline constexpr double kExp2Table[128][2] = {\n");
  for (int j = 0; j < 128; ++j) {
    mpfr_set_si(y, j, MPFR_RNDN);
    mpfr_div_ui(y, y, 128, MPFR_RNDN);
    mpfr_exp2(z, y, MPFR_RNDN);
    std::printf("    {");
    PrintDoubleDouble(z);
    std::printf("},\n");
  }
  std::printf("};\n\n");

  std::printf(
      "// sin(j/128) and cos(j/128) as double-doubles (sin hi, sin lo, cos hi, cos lo), j = 0\n"
      "// to 101: up to past pi/4.\n"
      "inline constexpr double kSinCosTable[102][4] = {\n");
  for (int j = 0; j <= 101; ++j) {
    mpfr_set_si(y, j, MPFR_RNDN);
    mpfr_div_ui(y, y, 128, MPFR_RNDN);
    mpfr_sin(z, y, MPFR_RNDN);
    std::printf("    {");
    PrintDoubleDouble(z);
    std::printf(", ");
    mpfr_cos(z, y, MPFR_RNDN);
    PrintDoubleDouble(z);
    std::printf("},\n");
  }
  std::printf("};\n\n");

  constexpr int kWords = 40;
  std::printf(
      "// The binary digits of 2/pi, 32 to a word, most significant first: word w holds the\n"
      "// digits of weights 2^-(32w+1) to 2^-(32w+32).\n"
      "inline constexpr std::uint32_t kTwoByPiDigits[%d] = {\n",
      kWords);
  const mpfr_prec_t digitBits = 32 * kWords + 100;
  mpfr_set_prec(x, digitBits);
  mpfr_set_prec(y, digitBits);
  mpfr_set_prec(z, digitBits);
  mpfr_const_pi(x, MPFR_RNDN);
  mpfr_ui_div(y, 2, x, MPFR_RNDN);
  for (int w = 0; w < kWords; ++w) {
    mpfr_mul_2ui(y, y, 32, MPFR_RNDN);
    mpfr_floor(z, y);
    const unsigned long word = mpfr_get_ui(z, MPFR_RNDN);
    mpfr_sub(y, y, z, MPFR_RNDN);
    std::printf("%s0x%08lXu,%s", w % 7 == 0 ? "    " : "", word,
                w % 7 == 6 || w == kWords - 1 ? "\n" : " ");
  }
  std::printf("};\n\n}  // namespace seriesfilters\n");
  mpfr_clears(x, y, z, static_cast<mpfr_ptr>(nullptr));
  mpfr_free_cache();
  return 0;
}

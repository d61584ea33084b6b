// The shared numeric helpers, tested directly: coefficient design, RMS scaling,
// and the single-precision steps of the filters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "core/rms.h"
#include "core/two_pole_coefficients.h"
#include "float_bits.h"
#include "seriesfilters.h"

namespace {

using namespace seriesfilters;
using testing_support::FromBits;
using testing_support::kUntouched;
using testing_support::SameBits;

// Since a1 is exp(-k / period), doubling the period takes its square root, and c3 is -a1 * a1. So
// c3 at period 20 is minus a1 at period 10, which is why 0.641324 appears twice.
TEST(TwoPoleCoefficients, MatchTheOrientationValues) {
  const TwoPoleCoefficients p10 = MakeTwoPoleCoefficients(10);
  EXPECT_NEAR(p10.a1, 0.641324, 5e-7);
  EXPECT_NEAR(p10.c2, 1.158161, 5e-7);
  EXPECT_NEAR(p10.c3, -0.411296, 5e-7);
  const TwoPoleCoefficients p20 = MakeTwoPoleCoefficients(20);
  EXPECT_NEAR(p20.a1, 0.800827, 5e-7);
  EXPECT_NEAR(p20.c2, 1.562309, 5e-7);
  EXPECT_NEAR(p20.c3, -0.641324, 5e-7);
}

// With a constant input the input weights and the feedback weights must add up to 1, or the filter
// would scale the level. In both sums c1 cancels algebraically, so the tolerance of 4e-16, under
// two ulps of 1.0, leaves room only for rounding.
TEST(TwoPoleCoefficients, GiveUnitGainForEveryPositivePeriod) {
  for (int32_t period = 1; period <= 1000; ++period) {
    const TwoPoleCoefficients k = MakeTwoPoleCoefficients(period);
    const double smootherGain = (1.0 - k.c2) - k.c3;
    EXPECT_NEAR(smootherGain + k.c2 + k.c3, 1.0, 4e-16) << period;
    const double c1 = ((k.c2 + 1.0) - k.c3) * 0.25;
    const double weights = ((c1 + c1) - k.c2) + (1.0 - c1) - (k.c3 + c1) + k.c2 + k.c3;
    EXPECT_NEAR(weights, 1.0, 4e-16) << period;
  }
}

TEST(TwoPoleCoefficients, DegeneratePeriods) {
  // The division by zero makes the exponent minus infinity, so a1 is exactly 0, while the cosine
  // of an infinite angle is NaN and stays NaN when multiplied by 0.
  const TwoPoleCoefficients zero = MakeTwoPoleCoefficients(0);
  EXPECT_EQ(zero.a1, 0.0);
  EXPECT_TRUE(std::isnan(zero.c2));
  // c2 takes its sign from the cosine of about 254.52 degrees / period: 254.52 degrees at period 1
  // and 127.26 at period 2 both give a negative cosine. A negative period instead turns the
  // exponent positive, which lifts a1 above 1.
  EXPECT_LT(MakeTwoPoleCoefficients(1).c2, 0.0);
  EXPECT_LT(MakeTwoPoleCoefficients(2).c2, 0.0);
  EXPECT_GT(MakeTwoPoleCoefficients(-3).a1, 1.0);
}

// The RMS as defined, with the squares in single or, to show the difference, in double.
double ReferenceRms(const std::vector<float>& s, bool singleSquares) {
  // Only the first 100 elements count, or all of them in a shorter series. An empty series leaves
  // the sum at 0 and returns before the division by a zero window.
  const std::size_t window = std::min<std::size_t>(s.size(), 100);
  double sum = 0.0;
  for (std::size_t k = 0; k < window; ++k) {
    sum += singleSquares ? static_cast<double>(s[k] * s[k])
                         : static_cast<double>(s[k]) * static_cast<double>(s[k]);
  }
  return sum == 0.0 ? 0.0 : std::sqrt(sum / static_cast<double>(window));
}

// The output starts as kUntouched, so an element that NormaliseByRms leaves unwritten shows up in
// the comparison.
std::vector<float> Normalised(const std::vector<float>& series) {
  std::vector<float> output(series.size(), kUntouched);
  NormaliseByRms(series.data(), static_cast<int32_t>(series.size()), output.data());
  return output;
}

TEST(Rms, SquaresInSinglePrecisionAndDividesByTheRoundedRms) {
  std::mt19937 engine(3);
  std::uniform_real_distribution<float> value(-10.0f, 10.0f);
  std::vector<float> series(300);
  for (float& x : series) x = value(engine);

  const Scale scale = ScaleOfLeadingWindow(series.data(), 300);
  ASSERT_TRUE(scale.present);
  const float rms = scale.value;
  EXPECT_EQ(rms, static_cast<float>(ReferenceRms(series, true)));
  // Each square is rounded to float before it is added: (1 + 2^-12)^2 loses its 2^-24.
  EXPECT_EQ(AddSquare(0.0, 1.0f + 0x1p-12f), 1.0 + 0x1p-11);

  std::vector<float> output(series.size());
  EXPECT_EQ(NormaliseByRms(series.data(), 300, output.data()), rms);
  int differsFromUnroundedDivision = 0;
  for (std::size_t i = 0; i < series.size(); ++i) {
    ASSERT_TRUE(SameBits(output[i], series[i] / rms)) << i;
    const double unrounded = ReferenceRms(series, true);
    // Counts the elements where dividing by the double RMS would round differently. At least one
    // must exist, or the exact match above could not tell the two divisors apart.
    if (output[i] != static_cast<float>(series[i] / unrounded)) ++differsFromUnroundedDivision;
  }
  EXPECT_GT(differsFromUnroundedDivision, 0);
}

// A zero sum leaves the whole output alone, including elements outside the window that are not
// zero. In the small-value case 2^-76 squares to 2^-152, less than half the smallest float
// subnormal, 2^-149.
TEST(Rms, ZeroWindowWritesNothing) {
  std::vector<float> series(200, 0.0f);
  series[150] = 4.0f;  // beyond the window: no influence
  EXPECT_TRUE(SameBits(Normalised(series), std::vector<float>(200, kUntouched)));
  EXPECT_FALSE(NormaliseByRms(series.data(), 200, series.data()).has_value());
  // Squares that round to zero in single precision make a zero sum too.
  EXPECT_TRUE(
      SameBits(Normalised(std::vector<float>(100, 0x1p-76f)), std::vector<float>(100, kUntouched)));
  EXPECT_TRUE(SameBits(Normalised({}), {}));
}

TEST(Rms, NonFiniteWindows) {
  const float kNaN = FromBits(0x7FC00000u);
  const float kInfinity = std::numeric_limits<float>::infinity();
  std::vector<float> series(120, 2.0f);
  // One infinity makes the RMS infinite: finite elements become 2 / inf = 0, and the infinity
  // itself becomes inf / inf = NaN.
  series[7] = kInfinity;
  std::vector<float> expected(120, 0.0f);
  expected[7] = kNaN;
  EXPECT_TRUE(SameBits(Normalised(series), expected));

  // The square, 2^128, becomes infinite as a float although the element is finite, so this time
  // the element divides to 0 and not to NaN.
  series[7] = 0x1p64f;  // its square overflows single precision
  expected[7] = 0.0f;
  EXPECT_TRUE(SameBits(Normalised(series), expected));

  series[7] = FromBits(0xFFC01234u);
  EXPECT_TRUE(SameBits(Normalised(series), std::vector<float>(120, kNaN)));
}

// The RMS of equal magnitudes must round back to exactly 1.1f for the quotients to be exactly 1 or
// -1. The counts lie on both sides of the 100-element window.
TEST(Rms, EqualElementsComeOutAsUnits) {
  for (const int32_t count : {1, 37, 99, 100, 160}) {
    std::vector<float> series(count, 1.1f);
    series[0] = -1.1f;
    std::vector<float> expected(count, 1.0f);
    expected[0] = -1.0f;
    EXPECT_TRUE(SameBits(Normalised(series), expected)) << count;
  }
}

// Single-precision steps: each export's element, recomputed from its own earlier outputs with the
// step in single precision, matches; with the step in double it differs for some elements.
class SinglePrecisionSteps : public ::testing::Test {
 protected:
  // Exponents from -12 to 12 put neighbours of very different size side by side, so their float
  // sums and differences often lose bits that a double would keep.
  SinglePrecisionSteps() : input_(400) {
    std::mt19937 engine(11);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
    for (float& x : input_) x = std::ldexp(mantissa(engine), exponent(engine));
  }
  std::vector<float> input_;
  std::vector<float> output_ = std::vector<float>(400);
  const TwoPoleCoefficients k_ = MakeTwoPoleCoefficients(7);
};

TEST_F(SinglePrecisionSteps, SuperSmootherAddsNeighboursInSingle) {
  SuperSmoother(input_.data(), 7, 400, output_.data());
  const double c1 = (1.0 - k_.c2) - k_.c3;
  int doubleSumDiffers = 0;
  // The first two elements are warm-up copies of the input, so the recurrence holds from index 2.
  // Feedback comes from the stored float outputs, so each element is checked on its own and no
  // error builds up.
  for (std::size_t i = 2; i < input_.size(); ++i) {
    const double feedback = k_.c2 * output_[i - 1];
    const double older = k_.c3 * output_[i - 2];
    const float single = static_cast<float>(input_[i - 1] + input_[i]);
    const double wide = static_cast<double>(input_[i - 1]) + input_[i];
    ASSERT_TRUE(SameBits(output_[i], static_cast<float>(((single * c1) * 0.5 + feedback) + older)));
    doubleSumDiffers += output_[i] != static_cast<float>(((wide * c1) * 0.5 + feedback) + older);
  }
  EXPECT_GT(doubleSumDiffers, 10);
}

TEST_F(SinglePrecisionSteps, HighPassTakesTheSecondDifferenceInSingle) {
  HighPass(input_.data(), 7, 400, output_.data());
  const double c1 = ((k_.c2 + 1.0) - k_.c3) * 0.25;
  int doubleDifferenceDiffers = 0;
  // The first four outputs are warm-up zeros, not results of the recurrence.
  for (std::size_t i = 4; i < input_.size(); ++i) {
    const double feedback = k_.c2 * output_[i - 1];
    const double older = k_.c3 * output_[i - 2];
    // Doubling the middle element is exact in float; the subtraction and the addition after it
    // each round, so their order matters.
    const float single = (input_[i] - (input_[i - 1] + input_[i - 1])) + input_[i - 2];
    const double wide = (static_cast<double>(input_[i]) - 2.0 * input_[i - 1]) + input_[i - 2];
    ASSERT_TRUE(SameBits(output_[i], static_cast<float>((single * c1 + feedback) + older)));
    doubleDifferenceDiffers += output_[i] != static_cast<float>((wide * c1 + feedback) + older);
  }
  EXPECT_GT(doubleDifferenceDiffers, 10);
}

TEST_F(SinglePrecisionSteps, OneEuroFilterSubtractsNeighboursInSingle) {
  OneEuroFilter(input_.data(), 5, 0.7f, 400, output_.data());
  // Here the state stays in double between elements and cannot be read back from the float
  // outputs. Each variant therefore carries its own pair of states from the start, and the wide
  // one follows its own path.
  double singleDelta = 0.0, wideDelta = 0.0, singleSmoothed = 0.0, wideSmoothed = 0.0;
  int doubleDeltaDiffers = 0;
  for (std::size_t i = 1; i < input_.size(); ++i) {
    const auto step = [&](double& smoothedDelta, double& smoothed, double delta) {
      // A larger smoothed delta lowers alpha: at 0 it is 6.28318 / 17.56636, about 0.358, and at
      // 10 it is 6.28318 / 24.56636, about 0.256.
      smoothedDelta = smoothedDelta * 0.721568742145388 + delta * 0.2784312578546119;
      const double alpha =
          6.28318 / ((std::fabs(smoothedDelta) * static_cast<double>(0.7f) + 5.0) + 12.56636);
      smoothed = smoothed * (1.0 - alpha) + input_[i] * alpha;
      return static_cast<float>(smoothed);
    };
    const float single = step(singleDelta, singleSmoothed, input_[i] - input_[i - 1]);
    const float wide = step(wideDelta, wideSmoothed,
                            static_cast<double>(input_[i]) - static_cast<double>(input_[i - 1]));
    ASSERT_TRUE(SameBits(output_[i], single)) << i;
    doubleDeltaDiffers += output_[i] != wide;
  }
  EXPECT_GT(doubleDeltaDiffers, 10);
}

}  // namespace

// A pipeline run one element at a time, for series that grow bar by bar: the stream is the
// pipeline's stages kept between calls, and every element goes through the same per-element
// functions as in a whole-series run, so both give the same bits.
//
// A stream lives in bytes that a caller may have saved, edited or made up, so every member is of
// a type for which any bytes are a value (doubles, floats, integers): no bool, enum or pointer.
// A bar counter that no run could reach (negative) marks a bad state; the counter stops at its
// maximum instead of overflowing. A state from outside (a saved one) is also checked against the
// pipeline its parameters make (ReachableFrom).
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <tuple>
#include <type_traits>

#include "core/numeric.h"
#include "core/rms.h"
#include "core/stage_runner.h"

namespace seriesfilters {

// ---- Members visited by kind (core/stage_runner.h's Members, Fixed and Widened) ----

template <class T>
concept HasMemberList = requires(const T& value) {
  value.Members();
};

// f(a, b) for every pair of corresponding leaves of a and b, two values of one type.
template <class T, class F>
void ForEachLeafPair(const T& a, const T& b, F&& f) {
  if constexpr (HasMemberList<T>) {
    std::apply(
        [&](const auto&... as) {
          std::apply([&](const auto&... bs) { (ForEachLeafPair(as, bs, f), ...); }, b.Members());
        },
        a.Members());
  } else {
    f(a, b);
  }
}

// f(a, b) for every pair of corresponding leaves that the parameters fix (Fixed()).
template <class T, class F>
void ForEachFixedPair(const T& a, const T& b, F&& f) {
  if constexpr (HasMemberList<T>) {
    std::apply(
        [&](const auto&... as) {
          std::apply([&](const auto&... bs) { (ForEachFixedPair(as, bs, f), ...); }, b.Fixed());
        },
        a.Fixed());
  } else {
    f(a, b);
  }
}

// f(leaf) for every leaf that holds only widened floats (Widened()).
template <class T, class F>
void ForEachWidened(const T& value, F&& f) {
  if constexpr (HasMemberList<T>) {
    std::apply([&](const auto&... members) { (ForEachWidened(members, f), ...); }, value.Widened());
  } else {
    f(value);
  }
}

// Whether two leaves hold the same bits (a leaf has no padding: a number, a pair, a window).
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether a value is a float widened to double: it comes back with its bits from float (a NaN
// included, which widening makes quiet with the low 29 bits of its payload clear).
inline bool IsWidenedFloat(float) { return true; }
inline bool IsWidenedFloat(double x) {
  return BitCast<uint64_t>(Widen(RoundToFloat(x))) == BitCast<uint64_t>(x);
}
inline bool IsWidenedFloat(DoublePair x) { return IsWidenedFloat(x[0]) && IsWidenedFloat(x[1]); }

template <FilterPipeline P>
class PipelineStream {
 public:
  // The state beside the stages': the banks keep it per symbol, apart from the lanes.
  struct Counters {
    int64_t elements;
    RmsScale<> window;
    float scale;
    uint32_t scaled;
  };

  explicit PipelineStream(P pipeline) : pipeline_(pipeline) {}
  PipelineStream(P pipeline, const Counters& counters)
      : pipeline_(pipeline),
        elements_(counters.elements),
        window_(counters.window),
        scale_(counters.scale),
        scaled_(counters.scaled) {}

  const P& Pipeline() const { return pipeline_; }
  Counters CountersOf() const { return {elements_, window_, scale_, scaled_}; }

  // Whether the state is one that updates can have made, as far as the counter tells.
  bool Valid() const { return elements_ >= 0; }

  // Whether updates of the stream that `fresh` starts (the pipeline of this stream's parameters)
  // can have made this state, as far as cheap checks tell: the parameters' members and every
  // coefficient have fresh's bits; the members that hold widened floats hold them; a stream that
  // has seen no element is fresh; the RMS window is a sum of squares (never negative) and the
  // scale is the one the window gives once it is full, none before (always none for a filter
  // without a scale). The other carried values (a stage's double state) can be any bits.
  bool ReachableFrom(const P& fresh) const {
    if (elements_ < 0) return false;
    bool reachable = true;
    const auto same = [&reachable](const auto& a, const auto& b) {
      reachable = reachable && SameBits(a, b);
    };
    ForEachFixedPair(pipeline_, fresh, same);
    ForEachWidened(pipeline_, [&reachable](const auto& leaf) {
      reachable = reachable && IsWidenedFloat(leaf);
    });
    if (elements_ == 0) ForEachLeafPair(pipeline_, fresh, same);
    const double sum = window_.SumOfSquares();
    Scale expected{0.0f, false};
    if (!P::kNormalised || elements_ == 0) {
      reachable = reachable && BitCast<uint64_t>(sum) == 0;
    } else {
      // Squares are +0.0 or more, or NaN (of either sign: a NaN element's).
      reachable = reachable && !(sum < 0.0) && BitCast<uint64_t>(sum) != BitCast<uint64_t>(-0.0);
      if (elements_ >= kRmsWindow) expected = ScaleOfSumOfSquares(sum, kRmsWindow);
    }
    return reachable && SameBits(scale_, expected.value) && scaled_ == (expected.present ? 1u : 0u);
  }

  SERIESFILTERS_MEMBERS(pipeline_, elements_, window_, scale_, scaled_)

  // Commits x as the next element and returns what Run gives for it as the last element of the
  // series so far; nothing where Run leaves that element unwritten. For a normalised pipeline,
  // element k < kRmsWindow is therefore scaled by the RMS of elements 0 to k; from element
  // kRmsWindow - 1 on, the scale is fixed. Valid() must hold.
  std::optional<float> Update(float x) {
    // Past the warm-up and the window, the index only has to say so.
    const int32_t i = elements_ < kRmsWindow ? static_cast<int32_t>(elements_) : kRmsWindow;
    if (elements_ < std::numeric_limits<int64_t>::max()) ++elements_;
    const PipelineElement element = NextElement(pipeline_, i, x);
    if constexpr (!P::kNormalised) {
      if (!element.written) return std::nullopt;
      return StoredElement(element.value, element.source);
    } else {
      if (i < kRmsWindow) {
        window_.Add(element.value);
        const Scale scale = window_.Of(0, i + 1);
        if (i == kRmsWindow - 1) {
          scaled_ = scale.present ? 1 : 0;
          scale_ = scale.value;
        }
        if (!scale.present) return std::nullopt;
        return StoredValue(element.value / scale.value);
      }
      if (scaled_ == 0) return std::nullopt;
      return StoredValue(element.value / scale_);
    }
  }

  // The elements committed so far.
  int64_t Elements() const { return elements_; }

 private:
  P pipeline_;
  int64_t elements_ = 0;
  RmsScale<> window_;    // of the first kRmsWindow elements (normalised pipelines)
  float scale_ = 0.0f;   // from element kRmsWindow - 1 on, when scaled_ is not 0
  uint32_t scaled_ = 0;  // 0: the first kRmsWindow elements have no scale
};

// f(leaf) for every member of `value` that has no members of its own (a number, a vector, an
// array of them), through Members() where a type has it.
template <class T, class F>
void ForEachLeaf(const T& value, F&& f) {
  if constexpr (HasMemberList<T>) {
    std::apply([&](const auto&... members) { (ForEachLeaf(members, f), ...); }, value.Members());
  } else {
    f(value);
  }
}

// Zeroes the bytes of the T at `bytes` that none of its members holds (padding between them), so
// that equal states have equal bytes and a saved form carries nothing else, such as what the stack
// held where a state was assembled. T is trivially copyable: its bytes are a T wherever they lie.
template <class T>
void ZeroPadding(unsigned char* bytes) {
  static_assert(std::is_trivially_copyable_v<T>);
  alignas(T) unsigned char copy[sizeof(T)];
  std::memcpy(copy, bytes, sizeof(T));
  const T& value = *std::launder(reinterpret_cast<const T*>(copy));
  unsigned char members[sizeof(T)] = {};
  ForEachLeaf(value, [&](const auto& leaf) {
    const auto offset = reinterpret_cast<const unsigned char*>(&leaf) - copy;
    std::memcpy(members + offset, &leaf, sizeof leaf);
  });
  std::memcpy(bytes, members, sizeof(T));
}

}  // namespace seriesfilters

// The banks' kernels: the streams of many symbols of one filter in groups of four, each group one
// pipeline over four lanes (ext/lanes.h), moved on by one bar per symbol per tick.
//
// A symbol's state is its lane of its group's pipeline, its bar counter (its age), and, for the
// oscillators, its RMS window, scale and whether it has one, kept in arrays per symbol. Lanes
// differ in age (a new listing beside old ones) and in presence (a symbol without a bar this
// tick), so a tick runs in one of two ways: when every lane is present and past every stage's
// warm-up (and past the oscillators' window), the pipeline takes one Step for all four at once;
// else each stage computes both its WarmUp and its Step on copies, each lane keeps the one its age
// calls for, and the lanes without a bar get their state from before the tick back. Lanes are
// moved between the group and single streams member by member (Members()), so a symbol's state
// and the stream's are one thing. Either way every lane does exactly what a stream of its own
// does, so the bits are the stream's.
//
// The groups' bytes have one layout whatever the instruction set: a bank made by one kernel runs
// on another. Each group is copied into a local pipeline for the tick (into registers) and back.
// As in ext/lanes.h, nothing here calls an inline function of one series (the library's or the
// standard library's): the symbols' scalar steps are written here, in the unit's namespace.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/rms.h"
#include "core/stage_runner.h"
#include "export_list.h"
#include "ext/banks.h"
#include "ext/lanes.h"
#include "ext/stream.h"
#include "filters/filters.h"

namespace seriesfilters {

inline constexpr int kBankLanes = 4;

inline namespace SERIESFILTERS_LANES_ISA {

using BankLaneTypes = VectorLanes<kBankLanes>;

// ---- One lane of a pipeline, member by member ----

// Calls f(a, b) for every pair of corresponding leaves of a and b, whose types list the same
// members (one over lanes, the other over one series, or both over lanes).
template <class A, class B, class F>
void ForEachLeaf(A& a, B& b, F&& f) {
  if constexpr (HasMemberList<A>) {
    std::apply(
        [&](auto&... as) {
          std::apply([&](auto&... bs) { (ForEachLeaf(as, bs, f), ...); }, b.Members());
        },
        a.Members());
  } else {
    f(a, b);
  }
}

inline void LaneToOne(const DoubleLanes<kBankLanes>& lanes, int lane, double& one) {
  one = lanes[lane];
}
inline void LaneToOne(const FloatLanes<kBankLanes>& lanes, int lane, float& one) {
  one = lanes[lane];
}
inline void LaneToOne(const LanePair<DoubleLanes<kBankLanes>>& lanes, int lane, DoublePair& one) {
  one[0] = lanes[0][lane];
  one[1] = lanes[1][lane];
}
inline void OneToLane(double one, int lane, DoubleLanes<kBankLanes>& lanes) {
  lanes.Set(lane, one);
}
inline void OneToLane(float one, int lane, FloatLanes<kBankLanes>& lanes) { lanes.Set(lane, one); }
inline void OneToLane(const DoublePair& one, int lane, LanePair<DoubleLanes<kBankLanes>>& lanes) {
  lanes[0].Set(lane, one[0]);
  lanes[1].Set(lane, one[1]);
}

// Lane `lane` of `lanes`, a pipeline over four lanes, into `one`, the same pipeline over one
// series.
template <class Lanes, class One>
void ExtractLane(const Lanes& lanes, int lane, One& one) {
  ForEachLeaf(lanes, one, [lane](const auto& from, auto& to) { LaneToOne(from, lane, to); });
}

template <class Lanes, class One>
void InsertLane(Lanes& lanes, int lane, const One& one) {
  ForEachLeaf(lanes, one, [lane](auto& to, const auto& from) { OneToLane(from, lane, to); });
}

// Which lanes take another value: all bits set in a lane that does.
struct LaneMask {
  typename LaneVectors<kBankLanes>::DoubleBits wide;
  typename LaneVectors<kBankLanes>::FloatBits narrow;

  explicit LaneMask(const bool (&lanes)[kBankLanes]) {
    for (int k = 0; k < kBankLanes; ++k) {
      wide[k] = lanes[k] ? -1 : 0;
      narrow[k] = lanes[k] ? -1 : 0;
    }
  }
};

inline void Select(const LaneMask& mask, DoubleLanes<kBankLanes>& to,
                   const DoubleLanes<kBankLanes>& from) {
  to.v = mask.wide ? from.v : to.v;
}
inline void Select(const LaneMask& mask, FloatLanes<kBankLanes>& to,
                   const FloatLanes<kBankLanes>& from) {
  to.v = mask.narrow ? from.v : to.v;
}
inline void Select(const LaneMask& mask, LanePair<DoubleLanes<kBankLanes>>& to,
                   const LanePair<DoubleLanes<kBankLanes>>& from) {
  Select(mask, to[0], from[0]);
  Select(mask, to[1], from[1]);
}

// The masked lanes of `to` become those of `from`, member by member.
template <class Lanes>
void SelectLanes(const LaneMask& mask, Lanes& to, const Lanes& from) {
  ForEachLeaf(to, from, [&mask](auto& a, const auto& b) { Select(mask, a, b); });
}

// A pipeline from the bytes at `place` (a trivially copyable type made of any bits is a value).
template <class P>
P LoadPipeline(const unsigned char* place) {
  alignas(P) unsigned char storage[sizeof(P)];
  std::memcpy(storage, place, sizeof storage);
  return *std::launder(reinterpret_cast<P*>(storage));
}

// core/numeric.h's StoredValue on one lane's value.
inline float StoredLaneValue(float y) {
  FloatLanes<kBankLanes> lanes{};
  lanes.Set(0, y);
  return StoredValue(lanes)[0];
}

// ---- A tick of one group ----

// Stage k of the pipeline for this tick's x, each lane through WarmUp or Step as its age says.
template <std::size_t k, class P>
FloatLanes<kBankLanes> StageOfTick(P& pipeline, FloatLanes<kBankLanes> x,
                                   const int64_t (&ages)[kBankLanes]) {
  auto& stage = pipeline.stages.template Stage<k>();
  using Stage = std::remove_reference_t<decltype(stage)>;
  bool warm[kBankLanes];
  bool anyWarm = false;
  for (int lane = 0; lane < kBankLanes; ++lane) {
    warm[lane] = ages[lane] < Stage::kWarmUp;
    anyWarm = anyWarm || warm[lane];
  }
  if (!anyWarm) return stage.Step(x);
  Stage warming = stage;
  FloatLanes<kBankLanes> y = stage.Step(x);
  const FloatLanes<kBankLanes> warmed = warming.WarmUp(x);
  const LaneMask mask(warm);
  SelectLanes(mask, stage, warming);
  Select(mask, y, warmed);
  return y;
}

template <class P>
FloatLanes<kBankLanes> TickOfMixedAges(P& pipeline, FloatLanes<kBankLanes> x,
                                       const int64_t (&ages)[kBankLanes]) {
  return [&]<std::size_t... k>(std::index_sequence<k...>) {
    ((x = StageOfTick<k>(pipeline, x, ages)), ...);
    return x;
  }
  (std::make_index_sequence<P::kStages>{});
}

// The values of a plain tick's lanes (below), one at a time: those with a bar and a value; the
// ages of those with a bar move on.
template <class P>
bool PlainValues(const BankView& bank, const BankTick& tick, int32_t first,
                 const int64_t (&ages)[kBankLanes], const bool (&absent)[kBankLanes],
                 FloatLanes<kBankLanes> y, int32_t& stored) {
  for (int k = 0; k < kBankLanes; ++k) {
    bool has = !absent[k];
    float value = 0.0f;
    if constexpr (P::kNormalised) {
      has = has && bank.scaled[first + k] != 0;
      if (has) value = StoredLaneValue(y[k] / bank.scales[first + k]);
    } else {
      has = has && (P::kWritesElementZero || ages[k] > 0);
      value = StoredLaneValue(y[k]);
    }
    if (has) {
      tick.values[first + k] = value;
      ++stored;
    }
    if (tick.written != nullptr) tick.written[first + k] = has ? 1 : 0;
    if (!absent[k] && ages[k] < INT64_MAX) bank.ages[first + k] = ages[k] + 1;
  }
  return true;
}

// A group whose present symbols are all past their warm-up (and window), as most ticks find
// them: one Step of the group's pipeline where it lies, the absent lanes given their state back,
// and the values stored. False, with nothing done, for any other group.
template <class P, int64_t kMature>
[[gnu::always_inline]] inline bool PlainTickOfGroup(const BankView& bank, const BankTick& tick,
                                                    int32_t first, P& pipeline, int32_t& stored) {
  if (bank.symbols - first < kBankLanes) return false;
  int64_t ages[kBankLanes];
  std::memcpy(ages, bank.ages + first, sizeof ages);
  uint8_t present[kBankLanes] = {1, 1, 1, 1};
  if (tick.present != nullptr) std::memcpy(present, tick.present + first, sizeof present);
  FloatLanes<kBankLanes> x;
  std::memcpy(&x.v, tick.bars + first, sizeof x.v);
  if (bank.skipNaN) {
    for (int k = 0; k < kBankLanes; ++k) present[k] = present[k] != 0 && x[k] == x[k];
  }
  const bool everyLane = present[0] != 0 && present[1] != 0 && present[2] != 0 && present[3] != 0 &&
                         ages[0] >= kMature && ages[1] >= kMature && ages[2] >= kMature &&
                         ages[3] >= kMature;
  bool absent[kBankLanes] = {};
  if (everyLane) {
    FloatLanes<kBankLanes> y = NextStep(pipeline, x);
    if constexpr (P::kNormalised) {
      if (bank.scaled[first] == 0 || bank.scaled[first + 1] == 0 || bank.scaled[first + 2] == 0 ||
          bank.scaled[first + 3] == 0) {
        return PlainValues<P>(bank, tick, first, ages, absent, y, stored);
      }
      FloatLanes<kBankLanes> divisor;
      std::memcpy(&divisor.v, bank.scales + first, sizeof divisor.v);
      y = y / divisor;
    }
    y = StoredValue(y);
    std::memcpy(tick.values + first, &y.v, sizeof y.v);
    if (tick.written != nullptr) std::memset(tick.written + first, 1, kBankLanes);
    stored += kBankLanes;
    for (int k = 0; k < kBankLanes; ++k) {
      if (ages[k] < INT64_MAX) bank.ages[first + k] = ages[k] + 1;
    }
    return true;
  }
  // Some lanes without a bar: their state is given back after the Step.
  for (int k = 0; k < kBankLanes; ++k) {
    absent[k] = present[k] == 0 || ages[k] < 0;
    if (!absent[k] && ages[k] < kMature) return false;
  }
  const P before = pipeline;
  const FloatLanes<kBankLanes> y = NextStep(pipeline, x);
  SelectLanes(LaneMask(absent), pipeline, before);
  return PlainValues<P>(bank, tick, first, ages, absent, y, stored);
}

// One tick of the bank: every group moved on by its symbols' bars (committed, or on copies for a
// peek). Returns the number of values stored.
template <class P>
int32_t TickOfBank(const BankView& bank, const BankTick& tick, bool commit) {
  static_assert(std::is_trivially_copyable_v<P>);
  // Past these ages a lane runs only Step, and an oscillator has its scale for good.
  constexpr int64_t kMature = P::kNormalised && P::kWarmUp < kRmsWindow ? kRmsWindow : P::kWarmUp;
  int32_t stored = 0;
  for (uint32_t g = 0; g < bank.groups; ++g) {
    const int32_t first = static_cast<int32_t>(g) * kBankLanes;
    const int lanes = bank.symbols - first < kBankLanes ? bank.symbols - first : kBankLanes;
    unsigned char* place = bank.groupData + static_cast<std::size_t>(g) * bank.groupBytes;
    __builtin_prefetch(place + 2 * bank.groupBytes, 1);
    if (commit) {
      // The group's bytes, 64-byte aligned, are an object of its pipeline type, worked on where
      // it lies so that only what changes is stored.
      P& here = *std::launder(reinterpret_cast<P*>(place));
      if (PlainTickOfGroup<P, kMature>(bank, tick, first, here, stored)) continue;
    }
    P pipeline = LoadPipeline<P>(place);

    float bars[kBankLanes] = {};
    bool present[kBankLanes];
    int64_t ages[kBankLanes];
    bool everyLane = true;  // present and mature, the tick's plain case
    for (int k = 0; k < kBankLanes; ++k) {
      if (k < lanes) {
        const int32_t s = first + k;
        bars[k] = tick.bars[s];
        ages[k] = bank.ages[s];
        present[k] = ages[k] >= 0 && (tick.present == nullptr || tick.present[s] != 0) &&
                     !(bank.skipNaN && bars[k] != bars[k]);
      } else {
        ages[k] = kMature;  // lanes without a symbol run along, unread
        present[k] = true;
      }
      everyLane = everyLane && present[k] && ages[k] >= kMature;
    }
    FloatLanes<kBankLanes> x;
    std::memcpy(&x.v, bars, sizeof bars);

    FloatLanes<kBankLanes> y;
    if (everyLane) {
      y = NextStep(pipeline, x);
    } else {
      const P before = pipeline;
      y = TickOfMixedAges(pipeline, x, ages);
      bool absent[kBankLanes];
      bool anyAbsent = false;
      for (int k = 0; k < kBankLanes; ++k) {
        absent[k] = !present[k];
        anyAbsent = anyAbsent || absent[k];
      }
      if (anyAbsent) SelectLanes(LaneMask(absent), pipeline, before);
    }
    if (commit) std::memcpy(place, &pipeline, sizeof pipeline);

    // The oscillators' windows of the lanes in them, in lanes: each sum with its lane's square.
    DoubleLanes<kBankLanes> sums{};
    if constexpr (P::kNormalised) {
      if (everyLane) {
        float divisors[kBankLanes] = {1, 1, 1, 1};
        for (int k = 0; k < lanes; ++k) {
          if (bank.scaled[first + k] != 0) divisors[k] = bank.scales[first + k];
        }
        FloatLanes<kBankLanes> divisor;
        std::memcpy(&divisor.v, divisors, sizeof divisors);
        y = StoredValue(y / divisor);
      } else {
        for (int k = 0; k < lanes; ++k) sums.Set(k, bank.windows[first + k].SumOfSquares());
        sums = AddSquare(sums, y);
      }
    } else if (everyLane) {
      y = StoredValue(y);
    }

    // Each lane's value, as its stream would give it.
    for (int k = 0; k < lanes; ++k) {
      const int32_t s = first + k;
      bool has = false;
      float value = 0.0f;
      if (present[k]) {
        const int64_t age = ages[k];
        const int32_t i = age < kRmsWindow ? static_cast<int32_t>(age) : kRmsWindow;
        if constexpr (!P::kNormalised) {
          has = P::kWritesElementZero || i > 0;
          value = everyLane || i < P::kCopies ? y[k] : StoredLaneValue(y[k]);
        } else if (everyLane || i >= kRmsWindow) {
          has = bank.scaled[s] != 0;
          value = everyLane ? y[k] : StoredLaneValue(y[k] / bank.scales[s]);
        } else {
          const Scale scale = ScaleOfSumOfSquares(sums[k], i + 1);
          if (commit) {
            bank.windows[s] = RmsScale<>(sums[k]);
            if (i == kRmsWindow - 1) {
              bank.scales[s] = scale.value;
              bank.scaled[s] = scale.present ? 1 : 0;
            }
          }
          has = scale.present;
          value = StoredLaneValue(y[k] / scale.value);
        }
        if (commit && age < INT64_MAX) bank.ages[s] = age + 1;
      }
      if (has) {
        tick.values[s] = value;
        ++stored;
      }
      if (tick.written != nullptr) tick.written[s] = has ? 1 : 0;
    }
  }
  return stored;
}

// Every export's tick, compiled for this unit's instruction set.
template <class Type>
using BankLaneType =
    std::conditional_t<std::is_same_v<Type, float>, BankLaneTypes::Float, BankLaneTypes::Int>;
#define SERIESFILTERS_LANE_VALUE(Type, name) \
  BankLaneType<Type> {}
#define SERIESFILTERS_TICK(ordinal, Name, ...)        \
  &TickOfBank<decltype(Name##Pipeline<BankLaneTypes>( \
      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_LANE_VALUE, __VA_ARGS__)))>,
inline constexpr BankKernels kBankKernelsOfThisUnit = {{SERIESFILTERS_EXPORTS(SERIESFILTERS_TICK)}};
#undef SERIESFILTERS_TICK
#undef SERIESFILTERS_LANE_VALUE

}  // namespace SERIESFILTERS_LANES_ISA
}  // namespace seriesfilters

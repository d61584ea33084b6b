// Checks of the many-series functions against the exports, as plain functions that return what
// went wrong, so that the GoogleTest suite and the Windows test host can run the same checks.
//
// A universe is a set of series and the lanes of one call over them: each lane reads one of the
// series (several lanes may read the same one, as in a parameter sweep) or works in place on its
// own copy, with a count and parameters of its own. Its output must be, bit for bit, what the
// export gives for that lane alone, elements left unwritten included.
#pragma once

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bits.h"
#include "export_calls.h"
#include "export_list.h"
#include "ext/many.h"
#include "random_cases.h"
#include "seriesfilters_many.h"

namespace testing_support {

struct ManyLane {
  int series;       // index into the universe's series
  int32_t count;    // at most the series' length; zero or less for an empty lane
  bool inPlace;     // output is a copy of the series, filtered where it lies
  bool nullArrays;  // for a lane without elements: null input and output
  Parameters parameters;
};

struct Universe {
  std::vector<std::vector<float>> series;
  std::vector<ManyLane> lanes;
};

// The parameters of the lanes, one array per parameter name of the export list.
struct ParameterColumns {
#define SERIESFILTERS_COLUMN_MEMBER(Type, name) std::vector<Type> name##s;
  SERIESFILTERS_PARAMETER_NAMES(SERIESFILTERS_COLUMN_MEMBER)
#undef SERIESFILTERS_COLUMN_MEMBER

  explicit ParameterColumns(const std::vector<Parameters>& lanes) {
    for (const Parameters& p : lanes) {
#define SERIESFILTERS_PUSH(Type, name) name##s.push_back(p.name);
      SERIESFILTERS_PARAMETER_NAMES(SERIESFILTERS_PUSH)
#undef SERIESFILTERS_PUSH
    }
  }
};

// Calls the many-series function of `which`: lane i with parameters[i].
inline void CallMany(Export which, int32_t seriesCount, const float* const* inputs,
                     const int32_t* counts, const std::vector<Parameters>& parameters,
                     float* const* outputs) {
  const ParameterColumns columns(parameters);
  switch (which) {
#define SERIESFILTERS_COLUMN(Type, name) columns.name##s.empty() ? nullptr : columns.name##s.data()
#define SERIESFILTERS_CALL_MANY(ordinal, Name, ...) \
  case Export::k##Name:                             \
    return Name##Many(seriesCount, inputs, counts,  \
                      SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_COLUMN, __VA_ARGS__), outputs);
    SERIESFILTERS_EXPORTS(SERIESFILTERS_CALL_MANY)
#undef SERIESFILTERS_CALL_MANY
#undef SERIESFILTERS_COLUMN
  }
}

// Runs the universe's lanes in one call of the many-series function and each lane alone through
// the export; returns each difference, with the lane it concerns.
inline std::vector<std::string> CheckMany(Export which, const Universe& universe) {
  const std::size_t n = universe.lanes.size();
  std::vector<std::vector<float>> outputs(n);
  std::vector<std::vector<float>> expected(n);
  std::vector<const float*> inputPointers(n);
  std::vector<float*> outputPointers(n);
  std::vector<int32_t> counts(n);
  std::vector<Parameters> parameters(n);
  for (std::size_t i = 0; i < n; ++i) {
    const ManyLane& lane = universe.lanes[i];
    const std::vector<float>& series = universe.series[lane.series];
    counts[i] = lane.count;
    parameters[i] = lane.parameters;
    outputs[i] = lane.inPlace ? series : std::vector<float>(series.size(), kUntouched);
    expected[i] = outputs[i];
    CallLibrary(which, lane.parameters, lane.inPlace ? expected[i].data() : series.data(),
                lane.count, expected[i].data());
    inputPointers[i] = lane.inPlace ? outputs[i].data() : series.data();
    outputPointers[i] = outputs[i].data();
    if (lane.nullArrays && lane.count <= 0) inputPointers[i] = outputPointers[i] = nullptr;
  }
  const Universe before = universe;
  CallMany(which, static_cast<int32_t>(n), inputPointers.data(), counts.data(), parameters,
           outputPointers.data());

  std::vector<std::string> failures;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < outputs[i].size(); ++k) {
      if (Bits(outputs[i][k]) != Bits(expected[i][k])) {
        const ManyLane& lane = universe.lanes[i];
        failures.push_back("lane " + std::to_string(i) + " of " + std::to_string(n) + " (" +
                           Describe(which, lane.parameters) + ", count " +
                           std::to_string(lane.count) + (lane.inPlace ? ", in place" : "") +
                           "), element " + std::to_string(k) + ": " + Describe(outputs[i][k]) +
                           ", expected " + Describe(expected[i][k]));
        break;
      }
    }
  }
  for (std::size_t s = 0; s < universe.series.size(); ++s) {
    if (!SameBitPatterns(universe.series[s], before.series[s]))
      failures.push_back("series " + std::to_string(s) + " was changed");
  }
  return failures;
}

// Universes of 1 to 37 lanes (every remainder of every vector width), in three shapes: series of
// one length, series of random lengths (empty and negative counts included), and one series swept
// over many parameters; some lanes in place, some sharing a series, some with the parameters'
// special values.
class RandomUniverses {
 public:
  explicit RandomUniverses(unsigned seed) : cases_(seed), engine_(seed) {}

  Universe Next() {
    Universe universe;
    const int lanes = Below(37) + 1;
    const int shape = Below(3);
    const int32_t length = cases_.Length();
    if (shape == 2) universe.series.push_back(cases_.Series(length));
    for (int i = 0; i < lanes; ++i) {
      ManyLane lane{};
      if (shape == 2) {
        lane.series = 0;
        lane.count = Below(4) == 0 ? Below(length + 1) : length;
      } else {
        const int32_t own = shape == 0 ? length : cases_.Length();
        const bool shared = !universe.series.empty() && Below(5) == 0;
        if (!shared) universe.series.push_back(cases_.Series(own));
        lane.series = shared ? Below(static_cast<int>(universe.series.size()))
                             : static_cast<int>(universe.series.size()) - 1;
        lane.count = static_cast<int32_t>(universe.series[lane.series].size());
        lane.inPlace = !shared && Below(6) == 0;
        if (shape == 1 && Below(8) == 0) lane.count = -Below(5);
      }
      lane.nullArrays = lane.count <= 0 && Below(2) == 0;
      lane.parameters = Below(4) == 0 ? SpecialParameters() : cases_.Params();
      universe.lanes.push_back(lane);
    }
    return universe;
  }

 private:
  Parameters SpecialParameters() {
    static const int32_t kPeriods[] = {0,   1, 2,      -1,
                                       -20, 3, 100000, std::numeric_limits<int32_t>::max()};
    static const float kGammas[] = {0.0f, 1.0f, kNaN, 1.5f, -0.5f, 0.8f};
    static const float kBetas[] = {0.0f, -1.0f, kNaN, 0.5f, 1e30f};
    Parameters p = cases_.Params();
    p.period = kPeriods[Below(std::size(kPeriods))];
    p.hpPeriod = kPeriods[Below(std::size(kPeriods))];
    p.lpPeriod = kPeriods[Below(std::size(kPeriods))];
    p.minPeriod = kPeriods[Below(std::size(kPeriods))];
    p.gamma = kGammas[Below(std::size(kGammas))];
    p.beta = kBetas[Below(std::size(kBetas))];
    return p;
  }
  int Below(std::size_t n) {
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_));
  }

  RandomCases cases_;
  std::mt19937_64 engine_;
};

// A call on no series, or on series without elements and null arrays, does nothing.
inline std::vector<std::string> CheckEmptyCalls(Export which) {
  std::vector<std::string> failures;
  for (const int32_t seriesCount : {0, -1, -1000}) {
    CallMany(which, seriesCount, nullptr, nullptr, {}, nullptr);
  }
  const float* inputs[3] = {nullptr, nullptr, nullptr};
  float* outputs[3] = {nullptr, nullptr, nullptr};
  const int32_t counts[3] = {0, -1, std::numeric_limits<int32_t>::min()};
  CallMany(which, 3, inputs, counts, {{}, {}, {}}, outputs);
  return failures;  // reaching here is the check
}

}  // namespace testing_support

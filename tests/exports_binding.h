// The eight exports as a table of function pointers. Each test executable binds them one way:
// through the linker, or at run time by name, as a host binds them.
#pragma once

#include "seriesfilters.h"

namespace testing_support {

struct Exports {
  BandPassFn bandPass;
  CyberneticOscillatorFn cyberneticOscillator;
  HighPassFn highPass;
  LaguerreFilterFn laguerreFilter;
  LaguerreOscillatorFn laguerreOscillator;
  OneEuroFilterFn oneEuroFilter;
  SuperSmootherFn superSmoother;
  UltimateSmootherFn ultimateSmoother;
};

// The exports under test in this executable.
const Exports& TestedExports();

}  // namespace testing_support

// Binds the exports through the linker: this executable is linked against the shared library.
#include "exports_binding.h"

namespace testing_support {

const Exports& TestedExports() {
  static const Exports exports{&BandPass,       &CyberneticOscillator, &HighPass,
                               &LaguerreFilter, &LaguerreOscillator,   &OneEuroFilter,
                               &SuperSmoother,  &UltimateSmoother};
  return exports;
}

}  // namespace testing_support

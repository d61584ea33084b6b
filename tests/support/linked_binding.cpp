// Binds the exports through the linker: this executable is linked against the shared library.
#include "exports_binding.h"

namespace testing_support {

const Exports& TestedExports() {
#define SERIESFILTERS_ADDRESS(ordinal, Name, ...) &::Name,
  static const Exports exports{SERIESFILTERS_EXPORTS(SERIESFILTERS_ADDRESS)};
#undef SERIESFILTERS_ADDRESS
  return exports;
}

}  // namespace testing_support

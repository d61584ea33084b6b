// The exports as a table of function pointers, one member per entry of the export list. Each test
// executable binds them one way: through the linker, or at run time by name, as a host binds them.
#pragma once

#include "export_list.h"
#include "seriesfilters.h"

namespace testing_support {

struct Exports {
#define SERIESFILTERS_POINTER_MEMBER(ordinal, Name, ...) Name##Fn Name;
  SERIESFILTERS_EXPORTS(SERIESFILTERS_POINTER_MEMBER)
#undef SERIESFILTERS_POINTER_MEMBER
};

// The exports under test in this executable.
const Exports& TestedExports();

}  // namespace testing_support

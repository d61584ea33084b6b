// Binds the exports as a host does: this executable is not linked against the library; it opens
// the built shared library with dlopen and looks up each export by name.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "exports_binding.h"

namespace testing_support {
namespace {

template <typename Fn>
Fn Bind(void* library, const char* name) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    std::fprintf(stderr, "export %s not found: %s\n", name, dlerror());
    std::exit(EXIT_FAILURE);
  }
  return reinterpret_cast<Fn>(symbol);
}

Exports LoadExports() {
  void* library = dlopen(SERIESFILTERS_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", SERIESFILTERS_LIBRARY_FILE, dlerror());
    std::exit(EXIT_FAILURE);
  }
#define SERIESFILTERS_BIND(ordinal, Name, ...) Bind<Name##Fn>(library, #Name),
  return {SERIESFILTERS_EXPORTS(SERIESFILTERS_BIND)};
#undef SERIESFILTERS_BIND
}

}  // namespace

const Exports& TestedExports() {
  static const Exports exports = LoadExports();
  return exports;
}

}  // namespace testing_support

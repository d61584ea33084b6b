/*
 * A host as charting platforms are written: it loads the library at run time, binds exports by
 * name and calls them on a series it owns. Build: cc host_binds_by_name.c -Iinclude -ldl
 * (Windows: no -ldl); run where the loader finds the library (LD_LIBRARY_PATH=build/lib).
 */
#include <stdio.h>

#include "seriesfilters.h"

#if defined(_WIN32)
#include <windows.h>
#define LIBRARY_NAME "seriesfilters.dll"
typedef HMODULE Library;
static Library Open(void) { return LoadLibraryA(LIBRARY_NAME); }
static void* Find(Library library, const char* name) {
  return (void*)GetProcAddress(library, name);
}
static void Close(Library library) { FreeLibrary(library); }
#else
#include <dlfcn.h>
#define LIBRARY_NAME "libseriesfilters.so.1"
typedef void* Library;
static Library Open(void) { return dlopen(LIBRARY_NAME, RTLD_NOW); }
static void* Find(Library library, const char* name) { return dlsym(library, name); }
static void Close(Library library) { dlclose(library); }
#endif

enum { kBars = 12 };

int main(void) {
  const float closes[kBars] = {100.0f, 101.5f, 103.0f, 102.0f, 104.5f, 106.0f,
                               105.0f, 107.5f, 109.0f, 108.0f, 110.5f, 111.0f};
  float smoothed[kBars];
  float cycle[kBars];
  SuperSmootherFn superSmoother;
  BandPassFn bandPass;
  int bar;

  Library library = Open();
  if (library == NULL) {
    fprintf(stderr, "cannot load %s\n", LIBRARY_NAME);
    return 1;
  }
  /* A function pointer from a symbol's address: POSIX and Windows guarantee the conversion. */
  superSmoother = (SuperSmootherFn)Find(library, "SuperSmoother");
  bandPass = (BandPassFn)Find(library, "BandPass");
  if (superSmoother == NULL || bandPass == NULL) {
    fprintf(stderr, "%s lacks an export\n", LIBRARY_NAME);
    Close(library);
    return 1;
  }

  superSmoother(closes, 20, kBars, smoothed);
  bandPass(closes, 48, 10, kBars, cycle);
  printf("bar     close  SuperSmoother(period=20)  BandPass(hpPeriod=48, lpPeriod=10)\n");
  for (bar = 0; bar < kBars; ++bar) {
    printf("%3d  %8.2f  %24.4f  %34.4f\n", bar, closes[bar], smoothed[bar], cycle[bar]);
  }
  Close(library);
  return 0;
}

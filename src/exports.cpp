// The library's boundary: one C function per entry of the export list, each running its filter's
// pipeline over the caller's series. The definitions must match the declarations in
// seriesfilters.h, and the catalogue must say which elements each pipeline leaves unwritten, or
// this fails to compile. Each is made as the companion library's whole-series forms are
// (core/series_function.h).
#include <type_traits>

#include "core/series_function.h"
#include "export_list.h"
#include "filters/filters.h"
#include "seriesfilters.h"

#define SERIESFILTERS_ANY_VALUE(Type, name) \
  Type {}

extern "C" {

#define SERIESFILTERS_DEFINE_EXPORT(ordinal, Name, ...)                                          \
  SERIESFILTERS_DEFINE_SERIES_FUNCTION(Name, float, Run, Name, __VA_ARGS__)                      \
  static_assert(std::is_same_v<Name##Fn, decltype(&Name)>, "the header's " #Name "Fn differs");  \
  static_assert(seriesfilters::catalogue::FilterOf(ordinal).unwritten ==                         \
                    seriesfilters::UnwrittenElements<decltype(seriesfilters::Name##Pipeline(     \
                        SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ANY_VALUE, __VA_ARGS__)))>(), \
                "src/catalogue.json says otherwise of the elements " #Name " leaves unwritten");
SERIESFILTERS_EXPORTS(SERIESFILTERS_DEFINE_EXPORT)

}  // extern "C"

// The library's boundary: one C function per entry of the export list, each running its filter's
// pipeline over the caller's series. The definitions must match the declarations in
// seriesfilters.h, and the catalogue must say which elements each pipeline leaves unwritten, or
// this fails to compile. Each computes in the default floating-point environment, whatever the
// caller's (core/floating_point_environment.h).
#include <type_traits>

#include "core/floating_point_environment.h"
#include "export_list.h"
#include "filters/filters.h"
#include "seriesfilters.h"

#define SERIESFILTERS_DECLARE(Type, name) Type name
#define SERIESFILTERS_PASS(Type, name) name
#define SERIESFILTERS_ANY_VALUE(Type, name) \
  Type {}

extern "C" {

#define SERIESFILTERS_DEFINE_EXPORT(ordinal, Name, ...)                                          \
  void SERIESFILTERS_CALL Name(const float* input,                                               \
                               SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_DECLARE, __VA_ARGS__), \
                               int32_t count, float* output) {                                   \
    const seriesfilters::DefaultFloatingPoint environment;                                       \
    seriesfilters::Run(seriesfilters::Name##Pipeline(                                            \
                           SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PASS, __VA_ARGS__)),       \
                       input, count, output);                                                    \
  }                                                                                              \
  static_assert(std::is_same_v<Name##Fn, decltype(&Name)>, "the header's " #Name "Fn differs");  \
  static_assert(seriesfilters::catalogue::FilterOf(ordinal).unwritten ==                         \
                    seriesfilters::UnwrittenElements<decltype(seriesfilters::Name##Pipeline(     \
                        SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_ANY_VALUE, __VA_ARGS__)))>(), \
                "src/catalogue.json says otherwise of the elements " #Name " leaves unwritten");
SERIESFILTERS_EXPORTS(SERIESFILTERS_DEFINE_EXPORT)

}  // extern "C"

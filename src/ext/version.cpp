// The companion library's version, as the public header gives it.
#include "seriesfilters_ext.h"

namespace {

// Reads the leading digits and stops at the first other character, so "12.3" is compared as 12.
constexpr bool DigitsMatch(const char* text, int value) {
  int parsed = 0;
  for (; *text >= '0' && *text <= '9'; ++text) parsed = parsed * 10 + (*text - '0');
  return parsed == value;
}

// "MAJOR.MINOR.PATCH" as the three numbers say.
constexpr bool StringMatchesNumbers(const char* text) {
  const int parts[3] = {SERIESFILTERS_VERSION_MAJOR, SERIESFILTERS_VERSION_MINOR,
                        SERIESFILTERS_VERSION_PATCH};
  for (int k = 0; k < 3; ++k) {
    // DigitsMatch moves only its own copy of the pointer, hence the loop that steps over the
    // digits.
    if (!DigitsMatch(text, parts[k])) return false;
    while (*text >= '0' && *text <= '9') ++text;
    // k < 2 is tested first, so no character is consumed after the third number.
    if (k < 2 && *text++ != '.') return false;
  }
  // Refuses a suffix, as in "1.2.3-x".
  return *text == '\0';
}
static_assert(StringMatchesNumbers(SERIESFILTERS_VERSION_STRING),
              "SERIESFILTERS_VERSION_STRING differs from the version's numbers");

}  // namespace

extern "C" {

int32_t SERIESFILTERS_CALL SeriesFiltersVersion(void) { return SERIESFILTERS_VERSION; }

const char* SERIESFILTERS_CALL SeriesFiltersVersionString(void) {
  return SERIESFILTERS_VERSION_STRING;
}

}  // extern "C"

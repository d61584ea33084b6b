/*
 * Writes the case table that the C# tests check the binding against: every export of the linked
 * library called on a set of series (NaN, infinities, subnormals, huge values, NaN payloads in the
 * warm-up, series too short to warm up) with ordinary and odd parameters (0, negative, the int32_t
 * extremes; factors 0, -0, 1, large, infinite, NaN). Every float is written as the hex bits of its
 * IEEE pattern, so the reader compares bits.
 *
 * The table, on standard output, one record per line, fields separated by tabs:
 *   series <name> <element bits, space-separated>
 *   call <export> <series name> <parameters as name=value> <output>
 * An integer parameter is written in decimal, a float parameter as 8 hex digits of its bits. The
 * output has one token per element: 8 hex digits, or "-" for an element the export left as the
 * caller supplied it (found by calling twice, with the output filled with two different
 * patterns).
 */
#include <inttypes.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "seriesfilters.h"

#define MAX_COUNT 160

typedef struct {
  const char* name;
  int count;
  float values[MAX_COUNT];
} Series;

static float FromBits(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

static uint32_t Bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

/* A walk around 100 from a fixed integer generator, times scale; integer arithmetic and correctly
 * rounded double operations only. */
static void Walk(Series* series, const char* name, int count, double scale) {
  uint64_t state = 0x9E3779B97F4A7C15u;
  int64_t level = 0;
  series->name = name;
  series->count = count;
  for (int i = 0; i < count; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    level += (int64_t)(state >> 59) - 15; /* steps of -15 to 16 */
    series->values[i] = (float)((700.0 + (double)level) / 7.0 * scale);
  }
}

static void Constant(Series* series, const char* name, int count, float value) {
  series->name = name;
  series->count = count;
  for (int i = 0; i < count; ++i) series->values[i] = value;
}

static int MakeSeries(Series* all) {
  int n = 0;
  Walk(&all[n++], "walk", 150, 1.0);
  Constant(&all[n++], "constant", 120, 100.0f);
  Constant(&all[n++], "zeros", 110, 0.0f);
  Walk(&all[n++], "empty", 0, 1.0);
  Walk(&all[n++], "one", 1, 1.0);
  Walk(&all[n++], "two", 2, 1.0);
  Walk(&all[n++], "three", 3, 1.0);
  Walk(&all[n++], "five", 5, 1.0);
  Walk(&all[n++], "nan at 60", 130, 1.0);
  all[n - 1].values[60] = NAN;
  Walk(&all[n++], "nan at 2", 110, 1.0);
  all[n - 1].values[2] = NAN;
  Walk(&all[n++], "+inf at 60", 110, 1.0);
  all[n - 1].values[60] = INFINITY;
  Walk(&all[n++], "-inf at 0", 110, 1.0);
  all[n - 1].values[0] = -INFINITY;
  Walk(&all[n++], "subnormal", 110, 1e-41);
  Walk(&all[n++], "near FLT_MAX", 110, 3.3e36);
  /* The warm-up elements are copies: NaN payloads (signalling too), -0 and the smallest
   * subnormal keep their bits there. */
  Walk(&all[n++], "odd start", 110, 1.0);
  {
    static const uint32_t starts[] = {0x7FC12345u, 0xFFC00000u, 0x7FA00001u, 0x80000000u,
                                      0x00000001u};
    for (int i = 0; i < 5; ++i) all[n - 1].values[i] = FromBits(starts[i]);
  }
  Walk(&all[n++], "specials", 110, 1.0);
  {
    static const float specials[] = {0.0f,    -0.0f,   1e-45f, -3e-39f, 1.17549435e-38f,
                                     3.4e38f, -3.4e38f};
    for (int i = 0; i < 7; ++i) all[n - 1].values[10 + 13 * i] = specials[i];
  }
  return n;
}

/* One call of an export, whatever its parameters: p and q are its parameters in order. */
typedef enum { kIntInt, kInt, kFloatInt, kIntFloat } Shape;

typedef struct {
  const char* name;
  Shape shape;
  const char* first;
  const char* second;
  void (*int_int)(const float*, int32_t, int32_t, int32_t, float*);
  void (*one_int)(const float*, int32_t, int32_t, float*);
  void (*float_int)(const float*, float, int32_t, int32_t, float*);
  void (*int_float)(const float*, int32_t, float, int32_t, float*);
} Export;

typedef struct {
  int32_t i;
  float f;
} Parameter;

static void Call(const Export* e, const Series* s, Parameter p, Parameter q, float* out) {
  switch (e->shape) {
    case kIntInt:
      e->int_int(s->values, p.i, q.i, s->count, out);
      break;
    case kInt:
      e->one_int(s->values, p.i, s->count, out);
      break;
    case kFloatInt:
      e->float_int(s->values, p.f, q.i, s->count, out);
      break;
    case kIntFloat:
      e->int_float(s->values, p.i, q.f, s->count, out);
      break;
  }
}

static void WriteParameter(const char* name, Parameter value, int is_float) {
  if (is_float)
    printf("%s=%08" PRIX32, name, Bits(value.f));
  else
    printf("%s=%" PRId32, name, value.i);
}

static void WriteCall(const Export* e, const Series* s, Parameter p, Parameter q) {
  static float first[MAX_COUNT], second[MAX_COUNT];
  const uint32_t fill_first = 0x7F8A5A5Au, fill_second = 0xFF85A5A5u; /* signalling NaNs */
  for (int i = 0; i < MAX_COUNT; ++i) {
    first[i] = FromBits(fill_first);
    second[i] = FromBits(fill_second);
  }
  Call(e, s, p, q, first);
  Call(e, s, p, q, second);

  printf("call\t%s\t%s\t", e->name, s->name);
  WriteParameter(e->first, p, e->shape == kFloatInt);
  if (e->second != NULL) {
    putchar(' ');
    WriteParameter(e->second, q, e->shape == kIntFloat);
  }
  putchar('\t');
  for (int i = 0; i < s->count; ++i) {
    const uint32_t a = Bits(first[i]), b = Bits(second[i]);
    if (i > 0) putchar(' ');
    if (a == fill_first && b == fill_second) {
      putchar('-');
    } else if (a == b) {
      printf("%08" PRIX32, a);
    } else {
      fprintf(stderr, "%s on %s: element %d differs between two calls\n", e->name, s->name, i);
      exit(1);
    }
  }
  putchar('\n');
}

static Parameter Int(int32_t value) {
  Parameter p = {value, 0.0f};
  return p;
}

static Parameter Float(float value) {
  Parameter p = {0, value};
  return p;
}

int main(void) {
  static Series series[24];
  const int series_count = MakeSeries(series);

  static const int32_t periods[] = {10, 20, 48, 0, 1, 2, -1, -10, 2599, INT32_MAX, INT32_MIN};
  static const int32_t pairs[][2] = {
      {48, 10}, {10, 10}, {0, 10}, {48, 0}, {1, 2}, {-10, 48}, {INT32_MAX, INT32_MIN}};
  const float factors[] = {0.8f, 0.5f,  0.0f,   -0.0f,    1.0f,      -0.5f, -1.0f,
                           2.0f, 1e30f, -20.0f, INFINITY, -INFINITY, NAN};
  static const int32_t factor_periods[] = {10, 0, INT32_MIN};
  static const int32_t min_periods[] = {10, 0, -7, -10, 1, INT32_MAX, INT32_MIN};
  const int period_count = (int)(sizeof periods / sizeof periods[0]);
  const int pair_count = (int)(sizeof pairs / sizeof pairs[0]);
  const int factor_count = (int)(sizeof factors / sizeof factors[0]);

  static const Export exports[] = {
      {"BandPass", kIntInt, "hpPeriod", "lpPeriod", BandPass, NULL, NULL, NULL},
      {"CyberneticOscillator", kIntInt, "hpPeriod", "lpPeriod", CyberneticOscillator, NULL, NULL,
       NULL},
      {"HighPass", kInt, "period", NULL, NULL, HighPass, NULL, NULL},
      {"LaguerreFilter", kFloatInt, "gamma", "period", NULL, NULL, LaguerreFilter, NULL},
      {"LaguerreOscillator", kFloatInt, "gamma", "period", NULL, NULL, LaguerreOscillator, NULL},
      {"OneEuroFilter", kIntFloat, "minPeriod", "beta", NULL, NULL, NULL, OneEuroFilter},
      {"SuperSmoother", kInt, "period", NULL, NULL, SuperSmoother, NULL, NULL},
      {"UltimateSmoother", kInt, "period", NULL, NULL, UltimateSmoother, NULL, NULL},
  };

  printf("# seriesfilters case table: series and calls, floats as hex bits, '-' unwritten\n");
  for (int s = 0; s < series_count; ++s) {
    printf("series\t%s\t", series[s].name);
    for (int i = 0; i < series[s].count; ++i)
      printf(i > 0 ? " %08" PRIX32 : "%08" PRIX32, Bits(series[s].values[i]));
    putchar('\n');
  }

  for (int e = 0; e < (int)(sizeof exports / sizeof exports[0]); ++e) {
    const Export* x = &exports[e];
    for (int s = 0; s < series_count; ++s) {
      const Series* on = &series[s];
      switch (x->shape) {
        case kIntInt:
          for (int k = 0; k < pair_count; ++k) WriteCall(x, on, Int(pairs[k][0]), Int(pairs[k][1]));
          break;
        case kInt:
          for (int k = 0; k < period_count; ++k) WriteCall(x, on, Int(periods[k]), Int(0));
          break;
        case kFloatInt:
          for (int k = 0; k < factor_count; ++k)
            for (int m = 0; m < 3; ++m) WriteCall(x, on, Float(factors[k]), Int(factor_periods[m]));
          WriteCall(x, on, Float(0.8f), Int(20));
          break;
        case kIntFloat:
          for (int k = 0; k < (int)(sizeof min_periods / sizeof min_periods[0]); ++k)
            WriteCall(x, on, Int(min_periods[k]), Float(0.5f));
          for (int k = 0; k < factor_count; ++k)
            if (factors[k] != 0.5f) WriteCall(x, on, Int(10), Float(factors[k]));
          break;
      }
    }
  }
  return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}

/*
 * The C side of bench_batch.py: the same batch (1000 series of 10^4 elements, a random walk
 * around 1000, SuperSmoother with period 20) filtered by POSIX threads, one contiguous block of
 * rows per thread, with 1, 2, 4 and 8 threads. Prints medians of repeated runs and their ratios,
 * so that the Python binding's speed-up can be set beside what the library itself allows.
 *
 * Build and run (from the project's root, after building the library):
 *   cc -O2 -pthread -Iinclude -o /tmp/bench_batch_threads python/tools/bench_batch_threads.c -ldl
 *   /tmp/bench_batch_threads build/lib/libseriesfilters.so.1 [rows] [length] [repeat]
 *
 * One output array, touched once beforehand, serves every run: this is the filters' own cost,
 * without the allocation, conversion and NaN fill that the binding adds.
 */
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "seriesfilters.h"

typedef struct {
  SuperSmootherFn filter;
  const float* input;
  float* output;
  long first, last, length;
} Block;

static void* FilterBlock(void* argument) {
  const Block* block = argument;
  for (long row = block->first; row < block->last; ++row) {
    block->filter(block->input + row * block->length, 20, (int32_t)block->length,
                  block->output + row * block->length);
  }
  return NULL;
}

static double Seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static int Ascending(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s LIBRARY [rows] [length] [repeat]\n", argv[0]);
    return 2;
  }
  long rows = argc > 2 ? atol(argv[2]) : 1000;
  long length = argc > 3 ? atol(argv[3]) : 10000;
  int repeat = argc > 4 ? atoi(argv[4]) : 7;
  if (rows < 1 || length < 1 || repeat < 1 || repeat > 99) {
    fprintf(stderr, "rows, length and repeat (at most 99) must be positive\n");
    return 2;
  }

  void* library = dlopen(argv[1], RTLD_NOW);
  SuperSmootherFn filter = library ? (SuperSmootherFn)dlsym(library, "SuperSmoother") : NULL;
  if (filter == NULL) {
    fprintf(stderr, "cannot load SuperSmoother from %s: %s\n", argv[1], dlerror());
    return 1;
  }

  size_t elements = (size_t)rows * (size_t)length;
  float* input = malloc(elements * sizeof(float));
  float* output = malloc(elements * sizeof(float));
  if (input == NULL || output == NULL) return 1;
  unsigned state = 1;
  for (long row = 0; row < rows; ++row) {
    double value = 1000.0;
    for (long i = 0; i < length; ++i) {
      state = state * 1664525u + 1013904223u;  // a small LCG: steps uniform in [-1, 1)
      value += (double)(state >> 8) / (double)(1u << 23) - 1.0;
      input[row * length + i] = (float)value;
    }
  }
  memset(output, 0, elements * sizeof(float));

  printf("%ld series of %ld elements, SuperSmoother(20), POSIX threads, median of %d runs\n", rows,
         length, repeat);
  const int thread_counts[] = {1, 2, 4, 8};
  double baseline = 0.0;
  for (size_t t = 0; t < sizeof thread_counts / sizeof thread_counts[0]; ++t) {
    int threads = thread_counts[t] < rows ? thread_counts[t] : (int)rows;
    double times[99];
    for (int run = 0; run < repeat; ++run) {
      double start = Seconds();
      pthread_t ids[8];
      Block blocks[8];
      for (int k = 0; k < threads; ++k) {
        blocks[k] =
            (Block){filter, input, output, rows * k / threads, rows * (k + 1) / threads, length};
        if (pthread_create(&ids[k], NULL, FilterBlock, &blocks[k]) != 0) return 1;
      }
      for (int k = 0; k < threads; ++k) pthread_join(ids[k], NULL);
      times[run] = Seconds() - start;
    }
    qsort(times, (size_t)repeat, sizeof times[0], Ascending);
    double median = (times[(repeat - 1) / 2] + times[repeat / 2]) / 2;
    if (baseline == 0.0) baseline = median;
    printf("  threads %3d: %8.1f ms   speed-up %5.2f\n", threads, median * 1e3, baseline / median);
  }
  free(output);
  free(input);
  dlclose(library);
  return 0;
}

/*
 * The C many-series driver beside bench_binding.py: the batch of bench_batch_threads.c (rows of a
 * random walk around 1000, SuperSmoother with period 20) filtered by SuperSmootherMany from the
 * companion library, one contiguous block of rows per POSIX thread, with 1, 2, 4 and 8 threads.
 * Prints the median of repeated runs for each thread count, in milliseconds.
 *
 * Build and run (from the project's root, after building the libraries):
 *   cc -O2 -pthread -Iinclude -o /tmp/bench_many_threads python/tools/bench_many_threads.c -ldl
 *   /tmp/bench_many_threads build/lib/libseriesfilters_ext.so.1 [rows] [length] [repeat]
 *
 * The output, touched once beforehand, serves every run: the library's own cost.
 */
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "seriesfilters_many.h"

typedef struct {
  SuperSmootherManyFn filter;
  const float** inputs;
  float** outputs;
  int32_t* counts;
  int32_t* periods;
  long first, last;
} Block;

static void* FilterBlock(void* argument) {
  Block* block = (Block*)argument;
  long first = block->first;
  block->filter((int32_t)(block->last - first), block->inputs + first, block->counts + first,
                block->periods + first, block->outputs + first);
  return NULL;
}

static double Seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static int Compare(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s libseriesfilters_ext.so [rows] [length] [repeat]\n", argv[0]);
    return 2;
  }
  long rows = argc > 2 ? atol(argv[2]) : 1000;
  long length = argc > 3 ? atol(argv[3]) : 10000;
  int repeat = argc > 4 ? atoi(argv[4]) : 7;
  void* library = dlopen(argv[1], RTLD_NOW);
  if (!library) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  SuperSmootherManyFn filter;
  *(void**)&filter = dlsym(library, "SuperSmootherMany");
  if (!filter || rows < 1 || length < 1 || repeat < 1) return 1;

  float* input = malloc(sizeof(float) * (size_t)(rows * length));
  float* output = malloc(sizeof(float) * (size_t)(rows * length));
  const float** inputs = malloc(sizeof(float*) * (size_t)rows);
  float** outputs = malloc(sizeof(float*) * (size_t)rows);
  int32_t* counts = malloc(sizeof(int32_t) * (size_t)rows);
  int32_t* periods = malloc(sizeof(int32_t) * (size_t)rows);
  double* times = malloc(sizeof(double) * (size_t)repeat);
  if (!input || !output || !inputs || !outputs || !counts || !periods || !times) return 1;
  unsigned state = 1;
  for (long r = 0; r < rows; ++r) {
    float level = 1000.0f;
    for (long i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      level += (float)((state >> 16) & 0x7fff) / 16384.0f - 1.0f;
      input[r * length + i] = level;
    }
    inputs[r] = input + r * length;
    outputs[r] = output + r * length;
    counts[r] = (int32_t)length;
    periods[r] = 20;
  }
  memset(output, 0, sizeof(float) * (size_t)(rows * length));

  printf("%ld series of %ld elements, SuperSmootherMany(20), median of %d runs\n", rows, length,
         repeat);
  const int thread_counts[] = {1, 2, 4, 8};
  for (size_t t = 0; t < sizeof thread_counts / sizeof thread_counts[0]; ++t) {
    int threads = thread_counts[t];
    Block blocks[8];
    pthread_t handles[8];
    for (int run = 0; run < repeat; ++run) {
      double start = Seconds();
      for (int k = 0; k < threads; ++k) {
        Block block = {
            filter, inputs, outputs, counts, periods, rows * k / threads, rows * (k + 1) / threads};
        blocks[k] = block;
        if (k > 0) pthread_create(&handles[k], NULL, FilterBlock, &blocks[k]);
      }
      FilterBlock(&blocks[0]);
      for (int k = 1; k < threads; ++k) pthread_join(handles[k], NULL);
      times[run] = Seconds() - start;
    }
    qsort(times, (size_t)repeat, sizeof(double), Compare);
    printf("  threads %d: %8.2f ms\n", threads, times[repeat / 2] * 1e3);
  }
  return 0;
}

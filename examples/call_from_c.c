/* Smooths a short series with SuperSmoother and prints it: the library called from plain C. */
#include <stdio.h>

#include "seriesfilters.h"

int main(void) {
  const float prices[8] = {100.0f, 101.0f, 103.0f, 102.0f, 105.0f, 104.0f, 108.0f, 107.0f};
  float smoothed[8];
  int i;

  SuperSmoother(prices, 10, 8, smoothed);
  for (i = 0; i < 8; ++i) printf("%g -> %.9g\n", prices[i], smoothed[i]);
  return 0;
}

/* Calls the installed libraries and checks one documented result to the bit, through the export
 * and through a stream of the companion library. */
#include <seriesfilters.h>
#include <seriesfilters_stream.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  const float input[6] = {100, 101, 103, 102, 105, 104};
  const float expected = 2.56945729f; /* HighPass, period 10, element 4 */
  float output[6];
  float streamed[6];
  SeriesFilterStream stream;
  HighPass(input, 10, 6, output);
  HighPassStreamInit(&stream, 10);
  SeriesFilterStreamUpdateMany(&stream, input, 6, streamed);
  if (memcmp(&output[4], &expected, sizeof expected) != 0 ||
      memcmp(&streamed[4], &expected, sizeof expected) != 0) {
    printf("HighPass gave %.9g and %.9g, expected %.9g\n", output[4], streamed[4], expected);
    return 1;
  }
  printf("consumer: ok\n");
  return 0;
}

/* Calls the installed library and checks one documented result to the bit. */
#include <seriesfilters.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  const float input[6] = {100, 101, 103, 102, 105, 104};
  const float expected = 2.56945729f; /* HighPass, period 10, element 4 */
  float output[6];
  HighPass(input, 10, 6, output);
  if (memcmp(&output[4], &expected, sizeof expected) != 0) {
    printf("HighPass gave %.9g, expected %.9g\n", output[4], expected);
    return 1;
  }
  printf("consumer: ok\n");
  return 0;
}

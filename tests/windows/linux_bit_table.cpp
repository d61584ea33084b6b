// Writes the bit table of the Linux library (linked) on standard output, for comparison with the
// tables of the Windows DLLs.
#include <cstdio>
#include <string>

#include "bit_table.h"

int main() {
  const std::string table = testing_support::BitTable();
  return std::fwrite(table.data(), 1, table.size(), stdout) == table.size() ? 0 : 1;
}

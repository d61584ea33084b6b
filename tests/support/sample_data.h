// The bundled real series, read for tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// One column of the bundled CSV file of daily index closes, by position (1 = DAX ... 4 = FTSE).
inline std::vector<float> SampleColumn(int column) {
  std::ifstream file(SERIESFILTERS_SAMPLE_DATA);
  std::vector<float> series;
  std::string line;
  std::getline(file, line);  // header
  while (std::getline(file, line)) {
    std::stringstream cells(line);
    std::string cell;
    for (int i = 0; i <= column && std::getline(cells, cell, ','); ++i) {
    }
    series.push_back(std::strtof(cell.c_str(), nullptr));
  }
  return series;
}

}  // namespace testing_support

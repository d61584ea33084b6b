/*
 * Ties a malloc'd array's lifetime to its object.
 */
#include "core/scratch_series.h"

#include <cstdlib>

namespace seriesfilters {

// A count <= 0 also leaves ok() false.
ScratchSeries::ScratchSeries(int32_t count)
    : data_(count > 0 ? static_cast<float*>(std::malloc(ScratchByteSize(count))) : nullptr) {}

ScratchSeries::~ScratchSeries() { std::free(data_); }

}  // namespace seriesfilters

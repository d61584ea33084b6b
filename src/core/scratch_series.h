// A heap array of `count` floats that one composite call owns from its start to its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace seriesfilters {

// Bytes to request for `count` floats in a size type of the given width: count * 4, or the
// largest value of the type when that product does not fit (on a 32-bit platform: 0xFFFFFFFF, a
// request that must fail, since no such array can exist). Never smaller than count * 4.
template <typename Size>
constexpr Size ScratchByteSizeIn(int32_t count) {
  static_assert(std::numeric_limits<Size>::is_integer && !std::numeric_limits<Size>::is_signed);
  if (count <= 0) return 0;
  const auto elements = static_cast<std::uint64_t>(count);
  constexpr std::uint64_t kMaxElements = std::numeric_limits<Size>::max() / sizeof(float);
  if (elements > kMaxElements) return std::numeric_limits<Size>::max();
  return static_cast<Size>(elements * sizeof(float));
}

constexpr std::size_t ScratchByteSize(int32_t count) { return ScratchByteSizeIn<std::size_t>(count); }

// Taken with malloc, returned with free; not cleared. Test `ok()` before using `data()`.
class ScratchSeries {
 public:
  explicit ScratchSeries(int32_t count);
  ~ScratchSeries();
  ScratchSeries(const ScratchSeries&) = delete;
  ScratchSeries& operator=(const ScratchSeries&) = delete;

  bool ok() const { return data_ != nullptr; }
  float* data() const { return data_; }

 private:
  float* data_;
};

}  // namespace seriesfilters

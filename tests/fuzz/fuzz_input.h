// Reading a fuzz input: values taken from its front, zero once it runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace testing_support {

template <typename T>
T Take(const uint8_t*& data, std::size_t& size) {
  T value{};
  if (size >= sizeof(T)) {
    std::memcpy(&value, data, sizeof(T));
    data += sizeof(T);
    size -= sizeof(T);
  }
  return value;
}

}  // namespace testing_support

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plumeta {

// A one-dimensional dynamic byte array as the automation run-time keeps it: it
// may never have been allocated, and its indexes start at a lower bound.
class ByteArray {
 public:
  // An array that was never allocated.
  ByteArray() = default;

  // An allocated array holding the bytes, indexed from the lower bound.
  explicit ByteArray(std::vector<std::uint8_t> bytes, std::int32_t lower_bound = 0);

  // An allocated, zero-filled array with the given bounds; an upper bound one
  // below the lower bound makes an allocated array without elements.
  // Throws AutomationError 9 when the upper bound is further below, 7 when too large.
  static ByteArray WithBounds(std::int32_t lower_bound, std::int32_t upper_bound);

  // Returns whether the array was allocated (with or without elements).
  bool IsAllocated() const { return allocated_; }

  // Returns the lower bound; throws AutomationError 9 when the array was never allocated.
  std::int32_t LBound() const;

  // Returns the upper bound; throws AutomationError 9 when the array was never allocated.
  std::int32_t UBound() const;

  // Returns the number of elements (0 when never allocated).
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }

  // Returns the element at an index; throws AutomationError 9 outside the bounds.
  std::uint8_t& At(std::int64_t index);
  std::uint8_t At(std::int64_t index) const;

  // The elements, first element first.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint8_t* data() { return bytes_.data(); }

  // Returns the array to the never-allocated state.
  void Erase();

  friend bool operator==(const ByteArray&, const ByteArray&) = default;

 private:
  std::vector<std::uint8_t> bytes_;
  std::int32_t lower_bound_ = 0;
  bool allocated_ = false;
};

}  // namespace plumeta

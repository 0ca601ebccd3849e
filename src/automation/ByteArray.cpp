/*
 * Keeps the automation run-time's byte-array rules: bounds checks raise error 9, sizes beyond a
 * Long raise 7, and an allocated flag separates an empty array from one that was never allocated.
 */
#include "automation/ByteArray.h"

#include <limits>
#include <new>
#include <utility>

#include "automation/AutomationError.h"

namespace plumeta {

ByteArray::ByteArray(std::vector<std::uint8_t> bytes, std::int32_t lower_bound)
    : bytes_(std::move(bytes)), lower_bound_(lower_bound), allocated_(true) {}

ByteArray ByteArray::WithBounds(std::int32_t lower_bound, std::int32_t upper_bound) {
  // Computed in 64 bits so that extreme bounds cannot overflow. Bounds 1 and 0 give 0 elements;
  // bounds 0 and -2 give -1 and error 9; -2147483648 to 2147483647 gives 4294967296 and error 7.
  const std::int64_t count = static_cast<std::int64_t>(upper_bound) - lower_bound + 1;
  if (count < 0) Raise(err::kSubscriptOutOfRange);
  if (static_cast<std::uint64_t>(count) >
      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    Raise(err::kOutOfMemory);
  }
  try {
    return ByteArray(std::vector<std::uint8_t>(static_cast<std::size_t>(count)), lower_bound);
  } catch (const std::bad_alloc&) {
    Raise(err::kOutOfMemory);
  }
}

std::int32_t ByteArray::LBound() const {
  if (!allocated_) Raise(err::kSubscriptOutOfRange);
  return lower_bound_;
}

std::int32_t ByteArray::UBound() const {
  if (!allocated_) Raise(err::kSubscriptOutOfRange);
  // An allocated empty array with lower bound 1 gives upper bound 0.
  return static_cast<std::int32_t>(lower_bound_ + static_cast<std::int64_t>(bytes_.size()) - 1);
}

std::uint8_t& ByteArray::At(std::int64_t index) {
  const std::int64_t offset = index - lower_bound_;
  if (!allocated_ || offset < 0 || offset >= static_cast<std::int64_t>(bytes_.size())) {
    Raise(err::kSubscriptOutOfRange);
  }
  return bytes_[static_cast<std::size_t>(offset)];
}

std::uint8_t ByteArray::At(std::int64_t index) const { return const_cast<ByteArray*>(this)->At(index); }

void ByteArray::Erase() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  lower_bound_ = 0;
  allocated_ = false;
}

}  // namespace plumeta

// Shared text buffers and appending in place.
#include "script_run/script_string.h"

#include <algorithm>
#include <functional>
#include <new>

namespace rivov::script {

void ScriptString::Buffer::Reserve(size_t room) {
  if (room <= capacity) return;
  charge.Resize(room);
  char* moved = static_cast<char*>(std::realloc(bytes, room));
  if (!moved) {
    charge.Resize(capacity);
    throw std::bad_alloc();
  }
  bytes = moved;
  capacity = room;
}

ScriptString::ScriptString(std::string_view text) : length_(text.size()) {
  if (text.empty()) return;
  auto buffer = std::make_shared<Buffer>();
  buffer->Reserve(text.size());
  std::memcpy(buffer->bytes, text.data(), text.size());
  buffer->size = text.size();
  buffer_ = std::move(buffer);
}

ScriptString ScriptString::Filled(size_t count, char c) {
  if (!count) return {};
  auto buffer = std::make_shared<Buffer>();
  buffer->Reserve(count);
  std::memset(buffer->bytes, c, count);
  buffer->size = count;
  return ScriptString(std::move(buffer), count);
}

ScriptString ScriptString::Append(std::string_view tail) const {
  ScriptString longer = *this;
  longer.Extend(tail);
  return longer;
}

void ScriptString::Grow(std::string_view tail) {
  if (tail.empty()) return;
  const size_t length = length_ + tail.size();
  if (buffer_ && buffer_->size == length_) {
    // A view of this text points into the buffer: find it again after the move.
    Buffer& buffer = *buffer_;
    const bool own = !std::less<>()(tail.data(), buffer.bytes) && std::less<>()(tail.data(), buffer.bytes + buffer.size);
    const size_t offset = own ? static_cast<size_t>(tail.data() - buffer.bytes) : 0;
    buffer.Reserve(std::max(length, 2 * buffer.capacity));
    if (own) tail = std::string_view(buffer.bytes + offset, tail.size());
    std::memcpy(buffer.bytes + length_, tail.data(), tail.size());
    buffer.size = length_ = length;
    return;
  }
  // The bytes go to a new buffer; `tail` may view the old one, which lives until then.
  auto buffer = std::make_shared<Buffer>();
  buffer->Reserve(length);
  if (length_) std::memcpy(buffer->bytes, view().data(), length_);
  std::memcpy(buffer->bytes + length_, tail.data(), tail.size());
  buffer->size = length;
  buffer_ = std::move(buffer);
  length_ = length;
}

}  // namespace rivov::script

// Shared text buffers and appending in place.
#include "script_run/script_string.h"

#include <algorithm>
#include <functional>


namespace rivov::script {

ScriptString::ScriptString(std::string text) : length_(text.size()) {
  if (text.empty()) return;
  auto buffer = std::make_shared<Buffer>();
  buffer->charge.Resize(text.capacity());
  buffer->bytes = std::move(text);
  buffer_ = std::move(buffer);
}

ScriptString ScriptString::Filled(size_t count, char c) {
  if (!count) return {};
  auto buffer = std::make_shared<Buffer>();
  buffer->charge.Resize(count);
  buffer->bytes.assign(count, c);
  buffer->charge.Resize(buffer->bytes.capacity());
  return ScriptString(std::move(buffer), count);
}

ScriptString ScriptString::Append(std::string_view tail) const {
  if (tail.empty()) return *this;
  const size_t length = length_ + tail.size();
  if (buffer_ && buffer_->bytes.size() == length_) {
    std::string& bytes = buffer_->bytes;
    if (length > bytes.capacity()) {
      // A view of this text points into the buffer: find it again after the move.
      const bool own = !std::less<>()(tail.data(), bytes.data()) && std::less<>()(tail.data(), bytes.data() + bytes.size());
      const size_t offset = own ? static_cast<size_t>(tail.data() - bytes.data()) : 0;
      // Capacity is charged before it is taken, so a text past the bound is never built.
      buffer_->charge.Resize(std::max(length, 2 * bytes.capacity()));
      bytes.reserve(std::max(length, 2 * bytes.capacity()));
      buffer_->charge.Resize(bytes.capacity());
      if (own) tail = std::string_view(bytes.data() + offset, tail.size());
    }
    bytes.append(tail.data(), tail.size());
    return ScriptString(buffer_, length);
  }
  auto buffer = std::make_shared<Buffer>();
  buffer->charge.Resize(length);
  buffer->bytes.reserve(length);
  buffer->bytes.append(view()).append(tail);
  return ScriptString(std::move(buffer), length);
}

}  // namespace rivov::script

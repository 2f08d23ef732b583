// The text of a string value. Values share the bytes of their text: a copy of a value
// copies none, and appending to a text that ends its buffer appends in place, so a
// string built a piece at a time (s = s & x) takes amortised linear time. A buffer grows
// by reallocation, which moves a long one's pages rather than copying its bytes. The
// bytes a buffer holds count against the memory bound of the run that made them.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "script_run/run_memory.h"

namespace rivov::script {

class ScriptString {
 public:
  ScriptString() = default;
  ScriptString(std::string_view text);  // NOLINT: a value's text is made from a string
  ScriptString(const std::string& text) : ScriptString(std::string_view(text)) {}  // NOLINT
  ScriptString(const char* text) : ScriptString(std::string_view(text)) {}          // NOLINT

  // `count` copies of `c`, charged before they are made.
  static ScriptString Filled(size_t count, char c);

  std::string_view view() const { return buffer_ ? std::string_view(buffer_->bytes, length_) : std::string_view(); }
  std::string str() const { return std::string(view()); }
  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  // This text followed by `tail`. In place when this text ends its buffer (no other text
  // grew it since), the buffer doubling when full; otherwise in a new buffer of the exact
  // size. `tail` may be a view of this very text.
  ScriptString Append(std::string_view tail) const;
  // The same, this text becoming the longer one.
  void Extend(std::string_view tail) {
    if (buffer_ && buffer_->size == length_ && tail.size() <= buffer_->capacity - length_) {
      // A view of this text stays where it is; one character, the commonest, is stored.
      if (tail.size() == 1) buffer_->bytes[length_] = tail[0];
      else if (!tail.empty()) std::memcpy(buffer_->bytes + length_, tail.data(), tail.size());
      length_ += tail.size();
      buffer_->size = length_;
      return;
    }
    Grow(tail);
  }

  friend bool operator==(const ScriptString& text, std::string_view other) { return text.view() == other; }

 private:
  // The bytes, and the charge of their capacity. Texts of a buffer are prefixes of its
  // bytes: bytes past a text's length belong to longer texts and never change under it.
  struct Buffer {
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() { std::free(bytes); }
    // Room for `capacity` bytes, charged before it is taken; the bytes held stay.
    void Reserve(size_t room);

    char* bytes = nullptr;
    size_t size = 0, capacity = 0;
    MemoryCharge charge;
  };
  ScriptString(std::shared_ptr<Buffer> buffer, size_t length) : buffer_(std::move(buffer)), length_(length) {}
  // Extend past the buffer's room, or past another text that grew it.
  void Grow(std::string_view tail);

  std::shared_ptr<Buffer> buffer_;  // none for the empty text
  size_t length_ = 0;
};

}  // namespace rivov::script

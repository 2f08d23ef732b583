// Record appending: the stored length is patched in after the fixed part is written, in
// the header form the structure starts with (byte or word).
#include "records/record_append.h"

#include "rivov/ods.h"

namespace rivov {

size_t AppendRecord(std::vector<uint8_t>& stream, uint16_t type, const void* fixed, std::string_view tail) {
  const size_t start = stream.size();
  const uint16_t fixed_length = OdsLength(type);
  const size_t length = fixed_length + tail.size();
  stream.resize(start + length + (length & 1), 0);
  void* target = stream.data() + start;
  OdsWrite(&target, type, fixed, 1);
  std::copy(tail.begin(), tail.end(), stream.begin() + static_cast<std::ptrdiff_t>(start + fixed_length));
  if (stream[start + 1] == 0xFF) {  // word header: u16 length after the signature
    stream[start + 2] = static_cast<uint8_t>(length);
    stream[start + 3] = static_cast<uint8_t>(length >> 8);
  } else {  // byte header: the second byte is the length
    stream[start + 1] = static_cast<uint8_t>(length);
  }
  return start;
}

}  // namespace rivov

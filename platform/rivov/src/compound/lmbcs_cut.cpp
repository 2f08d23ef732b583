// Character boundaries of LMBCS text, found with the text layer's character lengths
// (group bytes make characters of one to three bytes).
#include "compound/lmbcs_cut.h"

#include "text/charset_info.h"

namespace rivov {

size_t LmbcsCutBefore(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  const uint32_t whole =
      WholeCharBytes(LmbcsInfo(), reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(limit));
  return whole == 0 ? limit : whole;
}

}  // namespace rivov

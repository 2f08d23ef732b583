// Character boundaries of LMBCS text, found by stepping through it with ICU's LMBCS
// converter (group bytes make characters of one to three bytes).
#include "compound/lmbcs_cut.h"

#include <unicode/ucnv.h>

#include <memory>

namespace rivov {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

}  // namespace

size_t LmbcsCutBefore(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  UErrorCode error = U_ZERO_ERROR;
  Converter converter(ucnv_open("LMBCS-1", &error));
  if (U_FAILURE(error)) return limit;
  const char* position = text.data();
  const char* const end = text.data() + text.size();
  size_t boundary = 0;
  while (position < end) {
    ucnv_getNextUChar(converter.get(), &position, end, &error);
    const size_t next = static_cast<size_t>(position - text.data());
    if (U_FAILURE(error) || next > limit) break;
    boundary = next;
  }
  return boundary == 0 ? limit : boundary;
}

}  // namespace rivov

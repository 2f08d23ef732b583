// Ordering through CompareText in its no-case mode.
#include "core/string/NoCaseLess.h"

#include "core/string/LmbcsText.h"

bool CKRVStringNoCaseLess::operator()(const CKRVString& left, const CKRVString& right) const {
  return CompareText(left, static_cast<uint32_t>(left.GetLength()), right, static_cast<uint32_t>(right.GetLength()),
                     COMPARE_TEXT_NOCASE) < 0;
}

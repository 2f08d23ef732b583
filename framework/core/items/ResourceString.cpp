#include "core/items/ResourceString.h"

#include <string>

#include "core/string/WideText.h"
#include "rivov/status.h"
#include "win/module.h"
#include "windows.h"

KRVSTATUS LoadResourceStringNarrow(CKRVString& text) {
  const char16_t* resource = nullptr;
  // A size of 0 answers a pointer to the resource's own text and its length.
  const int length = LoadStringW(win::ThisModule(), LANGUAGE_RESOURCE_STRING, reinterpret_cast<LPWSTR>(&resource), 0);
  if (length <= 0 || !resource) return STATUS_NOT_FOUND;
  text = FromWideString(std::u16string(resource, static_cast<size_t>(length)));
  return NOERROR;
}

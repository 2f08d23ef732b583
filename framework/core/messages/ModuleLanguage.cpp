// Language selection from the module's own string resource 2.
#include "core/messages/ModuleLanguage.h"

#include <string>

#include "core/messages/MessageTable.h"
#include "core/string/WideText.h"
#include "libloaderapi.h"
#include "win/module.h"

namespace {

// The string resource that holds a module's message language.
constexpr UINT IDS_MESSAGE_LANGUAGE = 2;

}  // namespace

void SelectModuleMessageLanguage() {
  LPCWSTR text = nullptr;
  // A size of 0 answers a pointer to the module's own text.
  int length = LoadStringW(win::ThisModule(), IDS_MESSAGE_LANGUAGE, reinterpret_cast<LPWSTR>(&text), 0);
  CKRVString code = length > 0 && text ? FromWideString(std::u16string(text, length)) : CKRVString();
  SelectMessageLanguage(code.ToInt());
}

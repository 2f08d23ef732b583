// The command quotes the launcher and the file, so blanks in either path stay inside them.
#include "viewer/FileTypeRegistration.h"

#include <filesystem>
#include <string>

#include "viewer/SamrelDialogIds.h"
#include "win/module.h"
#include "win/text.h"
#include "winreg.h"

namespace {

// The keys under the user's classes, and the value formats.
constexpr char16_t kIconKey[] = u"SOFTWARE\\classes\\.qvf\\DefaultIcon";
constexpr char16_t kCommandKey[] = u"SOFTWARE\\classes\\.qvf\\shell\\open\\command";

void SetDefaultValue(const char16_t* keyName, const std::u16string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(keyName), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

}  // namespace

void RegisterSnapshotFileType() {
  const std::string library = win::ModuleFilePath(win::ThisModule());
  SetDefaultValue(kIconKey, win::ToUtf16(library + ",-" + std::to_string(IDI_SAMREL)));
  const std::string launcher = (std::filesystem::path(library).parent_path() / SAMREL_LAUNCHER_PROGRAM).string();
  SetDefaultValue(kCommandKey, win::ToUtf16("\"" + launcher + "\" \"%1\""));
}

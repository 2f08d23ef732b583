/*
 * Answers the package's conditions by looking into the folder named by RIVOV_EXE_DIR and writing
 * what it finds to installer properties. Each check joins a file name straight onto the folder
 * text, tests the resulting path and reports through a property, while its return value stays
 * ERROR_SUCCESS. Since the join adds no separator, FormatRivovPaths must run before the other
 * actions unless the folder already ends in a backslash.
 */
#include "ClientChecks.h"

#include <optional>
#include <string>

#include "InstallerSession.h"
#include "fileapi.h"
#include "win/library_header.h"
#include "win/module.h"
#include "win/text.h"

namespace instova {

namespace {

constexpr const char16_t* kExeDir = u"RIVOV_EXE_DIR";
constexpr const char16_t* kYes = u"YES";

// The product libraries of versions before 3.2 and the property each sets, in the order
// they are looked for.
struct OlderProduct {
  const char16_t* library;
  const char16_t* property;
};
constexpr OlderProduct kOlderProducts[] = {
    {u"ndbqord.dll", u"PRE32_ORIMEX_INSTALLED"},   {u"ndbnolva.dll", u"PRE32_NOLVA_INSTALLED"},
    {u"ndbdaxr.dll", u"PRE32_PENDAX_INSTALLED"},   {u"ndbvarix.dll", u"PRE32_VARIX_INSTALLED"},
    {u"ndbholb.dll", u"PRE32_STAVEL_INSTALLED"},   {u"ndbsamrel.dll", u"PRE32_SAMREL_INSTALLED"},
    {u"ndbtolmek.dll", u"PRE32_TOLMEK_INSTALLED"}, {u"ndbquessel.dll", u"PRE32_QUESSEL_INSTALLED"},
};

// The program folder followed by `file`, when the joined path fits the property buffer.
std::optional<std::u16string> InExeDir(MSIHANDLE install, std::u16string_view file) {
  std::optional<std::u16string> path = ReadProperty(install, kExeDir);
  if (!path) return std::nullopt;
  *path += file;
  // The limit counts the terminator: a joined path of 1023 characters passes, one of 1024 gives
  // nothing and so reads as "not found".
  if (path->size() >= kPropertyBuffer) return std::nullopt;
  return path;
}

bool FileExists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A library of the program folder, by its Windows name or by the shared-library name this
// system gives it ("nrivov.dll" -> "libnrivov.so"): the first that exists.
std::optional<std::u16string> LibraryInExeDir(MSIHANDLE install, std::u16string_view library) {
  // The Windows name comes first, so it wins when both files exist.
  const std::u16string names[] = {std::u16string(library), win::ToUtf16(win::SharedLibraryName(library))};
  for (const std::u16string& name : names)
    if (std::optional<std::u16string> path = InExeDir(install, name); path && FileExists(*path)) return path;
  return std::nullopt;
}

// Writing the empty text removes the property, so a failed check also clears a value set earlier.
void SetFlag(MSIHANDLE install, const char16_t* property, bool set) { WriteProperty(install, property, set ? kYes : u""); }

}  // namespace

void AppendBackslashToProperty(MSIHANDLE install, const char16_t* name) {
  const std::optional<std::u16string> value = ReadProperty(install, name);
  // A text of 1022 characters still grows to 1023 and can be read back; one of 1023 would reach
  // 1024, which ReadProperty refuses.
  if (!value || value->empty() || value->back() == u'\\' || value->size() >= kPropertyBuffer - 1) return;
  WriteProperty(install, name, *value + u'\\');
}

UINT FormatRivovPaths(MSIHANDLE install) {
  for (const char16_t* property : {kExeDir, u"RIVOV_DATA_DIR", u"RIVOV_INI_DIR"}) AppendBackslashToProperty(install, property);
  return ERROR_SUCCESS;
}

UINT SetRivovExeDirHasFramework(MSIHANDLE install) {
  const std::optional<std::u16string> launcher = InExeDir(install, u"framework\\rcp\\rcplauncher.exe");
  SetFlag(install, u"RIVOV_EXE_DIR_HAS_FRAMEWORK", launcher && FileExists(*launcher));
  return ERROR_SUCCESS;
}

UINT SetNRivovDllBits(MSIHANDLE install) {
  const std::optional<std::u16string> library = LibraryInExeDir(install, u"nrivov.dll");
  // Without a library the text is empty, which removes NRIVOV_DLL_BITS.
  const std::string bits = library ? win::LibraryFileWordSize(win::NativePath(*library)) : "";
  WriteProperty(install, u"NRIVOV_DLL_BITS", win::ToUtf16(bits));
  return ERROR_SUCCESS;
}

UINT SetPre32ProductsInstalled(MSIHANDLE install) {
  // Every entry is written, found or not, so several products can be flagged in one run.
  for (const OlderProduct& product : kOlderProducts)
    SetFlag(install, product.property, LibraryInExeDir(install, product.library).has_value());
  return ERROR_SUCCESS;
}

}  // namespace instova

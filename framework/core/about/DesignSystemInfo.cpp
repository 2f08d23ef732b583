// The platform version: numbers from the platform's version call, or derived from its
// build number on platforms without it; the release text from its string library.
#include "core/about/DesignSystemInfo.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "core/about/SuiteLibraryProtocol.h"
#include "core/platformcalls/EntryPoints.h"
#include "core/string/WideText.h"
#include "libloaderapi.h"
#include "rivov/db.h"
#include "win/module.h"

namespace {

using MajMinVersionProc = STATUS (*)(DBHANDLE, uint16_t*, uint16_t*, uint16_t*);

constexpr UINT PLATFORM_RELEASE_STRING = 1;
// Without the terminator; the buffer in ReadReleaseText is one larger.
constexpr int RELEASE_TEXT_MAX_CHARS = 260;
constexpr char16_t PLATFORM_STRING_LIBRARY[] = u"nstrings.dll";

// Build numbers of the platform's releases before it had a version call: the first build
// of each release (build 0 and build 137 name no release).
struct BuildRelease {
  // The release holds from this build up to the one before the next higher entry.
  uint16_t firstBuild;
  uint16_t major;
  uint16_t minor;
};
// Must stay sorted from the highest build down, because the first entry not above the build is
// taken. The 137 entry has release 0 so that this build is not counted to 4.0, which starts at
// 119.
constexpr BuildRelease kBuildReleases[] = {
    {148, 5, 0}, {147, 4, 6}, {140, 4, 5}, {138, 4, 1}, {137, 0, 0}, {119, 4, 0}, {94, 3, 0}, {82, 2, 0}, {1, 1, 0},
};

}  // namespace

// Build 145 passes 148 and 147, stops at 140 and gives 4.5. Build 137 writes 0.0 and returns
// false; build 0 matches nothing and leaves both outputs untouched.
bool PlatformReleaseOfBuild(uint16_t build, uint16_t* major, uint16_t* minor) {
  for (const BuildRelease& release : kBuildReleases) {
    if (build >= release.firstBuild) {
      *major = release.major;
      *minor = release.minor;
      return release.major != 0;
    }
  }
  return false;
}

namespace {

// Looked up once per process; a null result is kept too, so a missing call is not searched for
// again.
MajMinVersionProc MajMinVersionEntry() {
  static const MajMinVersionProc entry = reinterpret_cast<MajMinVersionProc>(LookupRivovEntryPoint("NSFDbGetMajMinVersion"));
  return entry;
}

// The numbers: from the version call, else from the build number.
bool ReadVersionNumbers(DBHANDLE db, PlatformVersionRecord* record) {
  // The texts are cleared first, so a record that fails later does not show leftover bytes in
  // them.
  std::memset(record->product, 0, sizeof record->product);
  std::memset(record->release, 0, sizeof record->release);
  std::memset(record->notice, 0, sizeof record->notice);
  uint16_t build = 0;
  const bool buildRead = DbBuildVersionGet(db, &build) == 0;
  uint16_t major = 0, minor = 0, third = 0;
  // The version call wins whenever it exists and succeeds. If the build could not be read, the
  // record then holds build 0 and the result is still true.
  if (MajMinVersionProc entry = MajMinVersionEntry(); entry && entry(db, &major, &minor, &third) == 0) {
    record->major = major;
    record->minor = minor;
    record->third = third;
    record->zero = 0;
    record->build = build;
    return true;
  }
  if (!buildRead) return false;
  record->zero = 0;
  // There is no third number on this path, so the build number takes its place.
  record->third = build;
  record->build = build;
  // For a build that names no release this returns false although part of the record is already
  // filled.
  return PlatformReleaseOfBuild(build, &record->major, &record->minor);
}

// A text of blanks only gives an empty string, since the second loop stops at `first`.
std::u16string Trimmed(const std::u16string& text) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The release text up to its first "|", from string 1 of the platform's string library.
bool ReadReleaseText(PlatformVersionRecord* record) {
  // Has to come before LoadLibraryW, which is to find the module defined here.
  DefinePlatformStringLibrary();
  HMODULE strings = LoadLibraryW(PLATFORM_STRING_LIBRARY);
  if (!strings) return false;
  WCHAR buffer[RELEASE_TEXT_MAX_CHARS + 1] = {};
  // The size includes the terminator. The result is the length without it, or 0 when the string is
  // missing.
  const int length = LoadStringW(strings, PLATFORM_RELEASE_STRING, buffer, RELEASE_TEXT_MAX_CHARS + 1);
  FreeLibrary(strings);
  if (length <= 0) return false;
  const CKRVString text = FromWideString(Trimmed(std::u16string(buffer, static_cast<size_t>(length))));
  // "Release 1.2.3|Build 4" would give "Release 1.2.3"; without a bar the whole text is kept.
  const char* bar = std::strchr(text.GetText(), '|');
  const CKRVString release(text.GetText(), bar ? static_cast<size_t>(bar - text.GetText()) : text.GetLength());
  win::WriteVersionText(record->release, release.GetText());
  return true;
}

}  // namespace

void DefinePlatformStringLibrary() {
  static std::once_flag defined;
  // Safe to reach from several threads: one of them defines the string and the others wait until
  // it is there.
  std::call_once(defined, [] {
    char text[64];
    std::snprintf(text, sizeof text, "Release %d.%d.%d|Build %d", RIVOV_RELEASE_MAJOR, RIVOV_RELEASE_MINOR,
                  RIVOV_RELEASE_THIRD, RIVOV_BUILD_VERSION);
    win::SetBuiltinString(win::DefineBuiltinModule(PLATFORM_STRING_LIBRARY), PLATFORM_RELEASE_STRING, TextToWideString(text));
  });
}

void CDesignSystemInfo::ReadPlatformVersion(PlatformVersionRecord* record, bool* available) {
  *available = false;
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath("", &db) == 0 && db) {
    *available = ReadVersionNumbers(db, record);
    // Closed whether or not the numbers could be read.
    DbClose(db);
  }
  // Both the numbers and the release text are needed; if the text fails, the numbers stay in the
  // record but it counts as not available.
  if (*available) *available = ReadReleaseText(record);
}

// Reads the version once; later calls of GetPlatformVersion answer from the stored copy, including
// a failure.
CDesignSystemInfo::CDesignSystemInfo() { ReadPlatformVersion(&m_version, &m_versionAvailable); }

CDesignSystemInfo& CDesignSystemInfo::Get() {
  // Never destroyed before the module unloads: callers may hold it until then.
  static CDesignSystemInfo* instance = new CDesignSystemInfo;
  return *instance;
}

// The record is copied even when the result is false, so callers must check the result before
// using it.
bool CDesignSystemInfo::GetPlatformVersion(PlatformVersionRecord* record) const {
  *record = m_version;
  return m_versionAvailable;
}

// The order of the entries is the order of the listing. Entries flagged as database hooks also
// carry a marker; the others have null there, so test it before use.
const std::array<ProductCatalogueEntry, PRODUCT_CATALOGUE_SIZE>& CDesignSystemInfo::ListingOrder() {
  static constexpr std::array<ProductCatalogueEntry, PRODUCT_CATALOGUE_SIZE> kListing = {{
      {u"ndbqord.dll", PRODUCT_LISTED, nullptr},
      {u"ndbnolva.dll", PRODUCT_LISTED, nullptr},
      {u"ndbdaxr.dll", PRODUCT_LISTED, nullptr},
      {u"ndbvarix.dll", PRODUCT_LISTED, nullptr},
      {u"ndbholb.dll", PRODUCT_LISTED, nullptr},
      {u"ndbquessel.dll", PRODUCT_LISTED, nullptr},
      {u"ndbsamrel.dll", PRODUCT_LISTED, nullptr},
      {u"ndbtolmek.dll", PRODUCT_LISTED, nullptr},
      {u"nhknolva.dll", PRODUCT_LISTED | PRODUCT_DATABASE_HOOK, HOOK_MARKER_SOURCE_CONTROL},
      {u"nhktolmek.dll", PRODUCT_LISTED | PRODUCT_DATABASE_HOOK, HOOK_MARKER_SNAPSHOT},
      {u"nhksamrel.dll", PRODUCT_LISTED | PRODUCT_DATABASE_HOOK, HOOK_MARKER_PROFILER},
      {u"ndbkrv.dll", 0, nullptr},  // the maker's database driver: advanced view only
  }};
  return kListing;
}

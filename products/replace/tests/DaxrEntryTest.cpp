// The search-and-replace library as callers load it: exactly its exports, its version
// record, a Replace All through the widest export, and its message texts in the language
// of its string resource 2.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "core/messages/FrameworkMessageIds.h"
#include "data_dir.h"
#include "exported_names.h"
#include "fixture_notes.h"
#include "libloaderapi.h"
#include "messages/DaxrMessageIds.h"
#include "rivov/rivov.h"
#include "win/fileversion.h"
#include "win/module.h"

namespace {

// A failed load marks the test as failed and still hands back null, since a fatal assertion can't
// be used in a function that returns a value.
HMODULE Library(const char16_t* name) {
  HMODULE module = LoadLibraryW(reinterpret_cast<LPCWSTR>(name));
  EXPECT_NE(module, nullptr);
  return module;
}
HMODULE Daxr() {
  // The static keeps the first call's result for the whole process: the library is loaded once,
  // and a null from a failed load is not tried again.
  static HMODULE module = Library(u"ndbdaxr.dll");
  return module;
}
// The same library with "8" (Japanese) as its string 2.
HMODULE JapaneseDaxr() {
  static HMODULE module = Library(u"ndbdaxrja.dll");
  return module;
}

// The cast is unchecked, so `Proc` must repeat the export's parameters in number, order and type.
// A name that isn't exported gives null, which must not be called.
template <typename Proc>
Proc Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

using StringLoadProc = KRVSTATUS (*)(KRVSTATUS, char*, uint32_t);
using FindAndReplaceProc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, uint32_t, uint32_t,
                                         uint32_t, const char*, const char*, int32_t*, int32_t*, int32_t*);

class DaxrEntry : public rivov::testkit::PlatformTest {};

// The two sets must be equal, so an export too many fails the test just as a missing one does.
TEST_F(DaxrEntry, ExportsExactlyItsNames) {
  // The number behind "$" is the size of the arguments in bytes, four for each: the 12 arguments
  // of PNDXFindAndReplace give 48, the 16 of PNDXFindAndReplaceEx3 give 64. A changed parameter
  // list therefore changes the name expected here.
  std::set<std::string> expected = {
      "DBDInit", "RunDAXR", "_GetFileVersion$4", "_DBDTerm$4", "_DBDOpen$8", "_DBDClose$8", "_DBDSetOpenContext$24",
      "_DBDPerformFunction$32", "PNDXFindAndReplace", "_PNDXFindAndReplace$48", "PNDXFindAndReplaceEx",
      "_PNDXFindAndReplaceEx$52", "PNDXFindAndReplaceEx2", "_PNDXFindAndReplaceEx2$60", "PNDXFindAndReplaceEx3",
      "_PNDXFindAndReplaceEx3$64", "PNDXCompileAndSign", "_PNDXCompileAndSign$8", "PNDXStringLoad",
      "_PNDXStringLoad$12"};
#if DAXR_WITH_JAVA
  const std::pair<const char*, int> plugIn[] = {
      {"invoke", 20}, {"invokeWithSelection", 24}, {"invokeWithContext", 12}, {"getContextSettings", 12},
      {"getNoteTypeName", 12}};
  for (const auto& [method, bytes] : plugIn) {
    const std::string name = std::string("Java_com_korvane_designer_pendax_Pendax_") + method;
    // Each method is expected twice, plain and decorated; "invoke" with 20 bytes adds its plain
    // name and the one with "_" in front and "$20" behind.
    expected.insert({name, "_" + name + "$" + std::to_string(bytes)});
  }
#endif
  EXPECT_EQ(win::testkit::ExportedNames(win::ModuleFilePath(Daxr())), expected);
  EXPECT_EQ(GetProcAddress(Daxr(), "_PNDXFindAndReplaceEx3@64"), GetProcAddress(Daxr(), "PNDXFindAndReplaceEx3"));
}

TEST_F(DaxrEntry, VersionRecordBytesUnderTheDecoratedName) {
  auto version = Entry<GetFileVersionProc>(Daxr(), "_GetFileVersion@4");
  ASSERT_NE(version, nullptr);
  FileVersionRecord record;
  // The record starts out filled with a non-zero byte, so every 0 found below was written by the
  // call and not left over.
  std::memset(&record, 0xA5, sizeof record);
  EXPECT_EQ(version(&record), 0);
  // The record is compared as raw bytes because callers depend on its layout: the numbers fill
  // bytes 0 to 13, the texts begin at 14 and 94, and the last byte is 254.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  // Edition 35, patch 3, no debug mark, the reserved word, then the texts and a last 0.
  const std::vector<uint8_t> head(bytes, bytes + 14);
  EXPECT_EQ(head, (std::vector<uint8_t>{35, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 14), "Korvane Pendax");
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 94), "Edition 35 (35.0.3) Build cc0ec6da");
  EXPECT_EQ(bytes[254], 0);
}

TEST_F(DaxrEntry, MessagesInTheLanguageOfStringTwo) {
  // One id is asked of both libraries and must give two texts, so the language belongs to the
  // loaded module and not to the process. The last case has no text: the status says so, and the
  // buffer still receives a line naming the id.
  const struct {
    HMODULE module;
    KRVSTATUS id;
    KRVSTATUS status;
    const char* text;
  } cases[] = {
      {Daxr(), MSG_DAXR_BAD_SOURCE_DATABASE, 0, "Error: The source database name is invalid."},
      {Daxr(), 68434, 0, "https://help.korvane.example/%s/%s"},
      {JapaneseDaxr(), 68434, 0, "https://help.korvane.example/%s/ja/%s"},
      {JapaneseDaxr(), MSG_DAXR_BAD_SEARCH_FLAGS, 0, "Error: One or more SEARCH flags are invalid."},
      {Daxr(), 0x7FFFF, MSG_STRING_NOT_FOUND, "Undef: 0007,3fff"},
  };
  for (const auto& c : cases) {
    // The entry is looked up anew for each case, since the two modules have separate functions
    // under the same name.
    auto load = Entry<StringLoadProc>(c.module, "PNDXStringLoad");
    ASSERT_NE(load, nullptr);
    char text[128] = {};
    EXPECT_EQ(load(c.id, text, sizeof text), c.status) << c.id;
    EXPECT_STREQ(text, c.text) << c.id;
  }
}

// Opens the database afresh and closes it again before returning, so the title is the stored one
// and no handle stays open for the next export's run.
std::string Title(const char* path) {
  DBHANDLE db = NULLHANDLE;
  EXPECT_EQ(DbOpenByPath(path, &db), NOERROR);
  char info[DB_INFO_SIZE] = {}, title[DB_INFO_SIZE] = {};
  DbInfoGet(db, info, sizeof info);
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  DbClose(db);
  return title;
}

// Every width of the export hands its arguments on in place: each renames the database's
// title back and forth (the path with a leading blank, whole words, design and replace,
// silent).
TEST_F(DaxrEntry, ReplaceAllThroughEveryExport) {
  // The database is closed at once, as each export opens it by path. Its title is the one match
  // the runs are expected to find.
  DbClose(rivov::testkit::CreateDatabase("sample.nsf", "Markup rules"));
  using Ex3Proc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, const char*, const char*, uint32_t,
                                uint32_t, uint32_t, const char*, const char*, const char*, const char*, int32_t*,
                                int32_t*, int32_t*);
  using Ex2Proc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, const char*, const char*, uint32_t,
                                uint32_t, uint32_t, const char*, const char*, const char*, int32_t*, int32_t*,
                                int32_t*);
  using ExProc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, uint32_t, uint32_t, uint32_t,
                               const char*, const char*, const char*, int32_t*, int32_t*, int32_t*);
  using Call = std::function<KRVSTATUS(const char*, const char*, int32_t*, int32_t*, int32_t*)>;
  // 0x14 is design (0x04) with replace (0x10). The documents bit 0x01 is not set, so the data
  // selection may stay null in the calls below.
  constexpr uint32_t kWholeWord = 0x01, kDesignReplace = 0x14, kSilent = 0x08;
  const struct {
    const char* name;
    Call call;
  } exports[] = {
      {"PNDXFindAndReplace",
       [](const char* find, const char* replace, int32_t* s, int32_t* f, int32_t* r) {
         return Entry<FindAndReplaceProc>(Daxr(), "PNDXFindAndReplace")(" sample.nsf", nullptr, find, replace, kWholeWord,
                                                                      kDesignReplace, kSilent, nullptr, nullptr, s, f, r);
       }},
      {"PNDXFindAndReplaceEx",
       [](const char* find, const char* replace, int32_t* s, int32_t* f, int32_t* r) {
         return Entry<ExProc>(Daxr(), "PNDXFindAndReplaceEx")(" sample.nsf", nullptr, find, replace, kWholeWord,
                                                              kDesignReplace, kSilent, nullptr, "", "", s, f, r);
       }},
      {"PNDXFindAndReplaceEx2",
       [](const char* find, const char* replace, int32_t* s, int32_t* f, int32_t* r) {
         // This width adds the two report titles ahead of the find text. With the report path
         // empty no report is opened, and the titles go unused.
         return Entry<Ex2Proc>(Daxr(), "PNDXFindAndReplaceEx2")(" sample.nsf", "", "", "", find, replace, kWholeWord,
                                                                kDesignReplace, kSilent, nullptr, "", "", s, f, r);
       }},
      {"PNDXFindAndReplaceEx3",
       [](const char* find, const char* replace, int32_t* s, int32_t* f, int32_t* r) {
         return Entry<Ex3Proc>(Daxr(), "PNDXFindAndReplaceEx3")(" sample.nsf", "", "", "", find, replace, kWholeWord,
                                                                kDesignReplace, kSilent, nullptr, "", "", "", s, f,
                                                                r);
       }},
  };
  for (const auto& e : exports) {
    // The second pair undoes the first: "Markup rules" becomes "Surcharge rules" and then "Markup
    // rules" again. Each export thus finds the title it needs, and the order of the pairs matters.
    for (const auto& [find, replace] : {std::pair{"Markup", "Surcharge"}, std::pair{"Surcharge", "Markup"}}) {
      // The totals start at -1, a value no count has, so a total the export fails to hand back
      // shows up.
      int32_t searched = -1, found = -1, replaced = -1;
      EXPECT_EQ(e.call(find, replace, &searched, &found, &replaced), 0u) << e.name;
      EXPECT_EQ(found, 1) << e.name;
      EXPECT_EQ(replaced, 1) << e.name;
      // The counts alone would not prove that the change was saved, so the title is read back from
      // the database.
      EXPECT_EQ(Title("sample.nsf"), std::string(replace) + " rules") << e.name;
    }
  }
  auto compile = Entry<KRVSTATUS (*)(const char*, uint32_t)>(Daxr(), "PNDXCompileAndSign");
  ASSERT_NE(compile, nullptr);
  // The flags are not 0 here, because flags 0 return 0 at once and the path's refusal would not
  // show.
  EXPECT_EQ(compile("!sample.nsf", 1), MSG_DAXR_BAD_SOURCE_DATABASE);
  // 0x03 joins both groups of notes, agents and all others, and leaves none out for a signature
  // that verifies.
  EXPECT_EQ(compile("sample.nsf", 0x03), 0u);
}

}  // namespace

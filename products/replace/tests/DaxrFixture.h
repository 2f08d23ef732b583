// Shared pieces of the search-and-replace tests: a database of the test's own data
// directory, the rewrite services installed as the entry frame installs them, a run with
// its location path, the log the host receives, and notes rewritten through the match
// callback as the note pass rewrites them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "data_dir.h"
#include "design/notes/DesignNote.h"
#include "fixture_notes.h"
#include "language/services/RewriteServices.h"
#include "match/MatchAndReplaceCallback.h"
#include "messages/DaxrMessageIds.h"
#include "richtext/location/LocationPath.h"
#include "rivov/rivov.h"
#include "run/SearchRun.h"

// The location codes of a design element's own entry and of an item under it.
constexpr int32_t kElementLocation = 7;
constexpr int32_t kItemLocation = 6;

class DaxrFixture : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    InstallRewriteServices();
    m_db = rivov::testkit::CreateDatabase("search.nsf", "Search");
    ASSERT_EQ(CKRVLocationPath::Create(&m_path), 0u);
    m_path->SetIndentText("  ");
    m_run.location = m_path;
    m_run.database = m_db;
    m_run.rewriteFlags = SEARCH_REWRITE_FLAGS;
    s_log = &m_log;
    InstallHostUICallback(CaptureLog);
  }
  void TearDown() override {
    ClearHostUICallback();
    s_log = nullptr;
    CKRVLocationPath::Destroy(m_path);
    m_run.Release();
    DbClose(m_db);
  }

  // The run's texts; the test fails when they are refused.
  void Search(const char* find, const char* replace, int32_t mode, int32_t options = 0) {
    ASSERT_EQ(SetSearchTexts(&m_run, find, replace, options), 0u);
    m_run.mode = mode;
  }

  // Rewrites a saved note as the note pass does (an element entry, the object-code flag
  // set unless the note has "$HideInfo") and saves it when it changed; the rewrite's status.
  // `inMemory` receives the items of the rewritten note before it is saved.
  KRVSTATUS RewriteNote(NOTEID id, bool save = true, std::vector<rivov::testkit::ItemDump>* inMemory = nullptr) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
    m_path->Unwind();
    m_path->Push(kElementLocation, "Element");
    m_path->MarkTopTransient();
    m_run.currentNote = note;
    m_run.noteChanged = m_run.skipRestOfNote = 0;
    m_run.dropNextObjectCode = ItemInfo(note, "$HideInfo", 9, nullptr, nullptr, nullptr, nullptr) == NOERROR ? 0 : 1;
    m_run.objectCodePending = 0;
    std::unique_ptr<CKRVDesignNote> object;
    EXPECT_EQ(CreateDesignNote(note, &object), 0u);
    const KRVSTATUS status = object->Rewrite(m_run.rewriteFlags, m_path, MatchAndReplaceCallback, &m_run);
    object.reset();
    if (inMemory) *inMemory = rivov::testkit::DumpItems(note);
    if (save && status == 0 && m_run.noteChanged) {
      EXPECT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    }
    m_run.currentNote = NULLHANDLE;
    NoteClose(note);
    return status;
  }

  // A new note of the class with `$Flags`, open for the test to fill and save.
  NOTEHANDLE NewNote(uint16_t noteClass, const char* flags = "") { return NewNoteIn(m_db, noteClass, flags); }
  static NOTEHANDLE NewNoteIn(DBHANDLE db, uint16_t noteClass, const char* flags = "") {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    EXPECT_EQ(NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass), NOERROR);
    if (*flags) {
      EXPECT_EQ(ItemSetText(note, "$Flags", flags, static_cast<uint16_t>(strlen(flags))), NOERROR);
    }
    return note;
  }
  static NOTEID SaveAndClose(NOTEHANDLE note) {
    EXPECT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  // The log lines as "level|text".
  static HUIVALUE CaptureLog(uint16_t kind, HUIVALUE a, HUIVALUE b) {
    if (kind == HUI_LOG && s_log) s_log->push_back(std::to_string(a) + "|" + reinterpret_cast<const char*>(b));
    return 0;
  }

  DBHANDLE m_db = NULLHANDLE;
  CKRVLocationPath* m_path = nullptr;
  SearchRun m_run;
  std::vector<std::string> m_log;
  static inline std::vector<std::string>* s_log = nullptr;
};

// Shared pieces of the log tests: a controlled database with its log made from the log
// template (or from the design without the views by log key), a configuration naming
// both, and elements saved in the controlled database.
#pragma once
#include <filesystem>
#include <memory>

#include "core/handles/INAPHandle.h"
#include "core/items/ItemText.h"
#include "core/platformcalls/NetPath.h"
#include "engine/config/DbConfigCache.h"
#include "engine/log/LogLookup.h"
#include "engine/log/LogWriter.h"
#include "NolvaConfigFixture.h"

class NolvaLogFixture : public NolvaConfigFixture {
 protected:
  static constexpr char USER[] = "CN=Ann Lee/O=Acme";

  void SetUp() override {
    NolvaConfigFixture::SetUp();
    m_info = std::make_shared<CNOLVAConfigInfo>();
    m_info->logKey = CKRVString("ORDERS-KEY");
    m_info->project = CKRVString("Orders");
    m_info->databaseText = CKRVString("Orders database");
    m_info->issueDatabasePath = CKRVString("issues.nsf");
    char canonical[DB_PATH_SIZE] = {};
    DbPathGet(m_orders, canonical, nullptr);
    GetDbFilePath(m_info->databasePath, CKRVString(canonical));
    UseLog(NOLVA_LOG_TEMPLATE_FILE, "log.nsf");
  }

  // The context's log: a new database from the template file.
  void UseLog(const char* templateFile, const char* logPath) {
    const std::string name = std::filesystem::path(templateFile).filename().string();
    if (!std::filesystem::exists(data_dir_.File(name))) std::filesystem::copy_file(templateFile, data_dir_.File(name));
    m_context = std::make_unique<LogDbContext>();
    m_context->database = m_orders;
    m_context->config = m_info;
    ASSERT_EQ(DbCreateFromTemplate(name.c_str(), logPath, NOTE_CLASS_ALLNONDATA, 0, 0, &m_context->logDatabase), 0);
  }

  // An element saved in the controlled database.
  NOTEID SaveElement(uint16_t noteClass, const FixtureItems& items) { return AddDocument(m_orders, items, noteClass); }

  static NOTEHANDLE Open(DBHANDLE db, NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    return note;
  }

  KRVSTATUS Write(NOTEID element, NolvaLogKind kind, const char* comment = "",
                  const std::vector<NolvaIssue>* issues = nullptr, const char* label = "") {
    CINAPNoteHandle note(Open(m_orders, element), true);
    return WriteLogDocument(*m_context, note.handle, CKRVString(comment), issues, CKRVString(label), nullptr, USER,
                            kind);
  }

  LogLatestEntry Latest(NOTEID element, KRVSTATUS* status = nullptr) {
    CINAPNoteHandle note(Open(m_orders, element), true);
    LogLatestEntry latest;
    const KRVSTATUS found = FindLatestLogEntry(*m_context, note.handle, &latest);
    if (status) *status = found;
    return latest;
  }

  static std::string Text(NOTEHANDLE note, const char* item) {
    CKRVString text;
    ReadTextItem(note, item, text);
    return text.GetText();
  }

  std::shared_ptr<CNOLVAConfigInfo> m_info;
  std::unique_ptr<LogDbContext> m_context;
};

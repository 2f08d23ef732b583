// The fixture of the server hook's tests: a data directory with the suite's log template,
// a configuration database and an agent database with a script library, configuration
// documents for its agents, and the log documents read back.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/ProfilerConfigDocument.h"
#include "common/SignerCredentials.h"
#include "compare/report/ProfilerLogDocument.h"
#include "core/items/IdentifierText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"

namespace server_test {

// Where the server keeps its profiler's files (the settings' defaults).
constexpr char kConfigPath[] = "Korvane/ProfilerConfig.nsf";
constexpr char kLogPath[] = "Korvane/ProfilerLog.nsf";
constexpr char kSnapshotPath[] = "Korvane/hkreport.qvf";
constexpr char kServerName[] = "CN=Hub/O=Org";
constexpr char kSignerName[] = "CN=Signer/O=Org";
constexpr char kSignerPassword[] = "s3cret";

const char kLibrary[] = "Sub Greet\n  x = 1\nEnd Sub\n";
// An agent calling the library, with a procedure named after `name` of its own.
inline std::string AgentSource(const std::string& name) {
  return "Use \"Greetings\"\nSub Initialize\n  Call " + name + "\nEnd Sub\nSub " + name + "\n  Call Greet\nEnd Sub\n";
}

// One log document as read back.
struct LogDocument {
  std::map<std::string, std::string> texts;
  double agentId = -1;
  double error = -1;
  std::string attachment;  // the stored file name, empty without one
  NOTEID id = 0;
};

class ServerTest : public rivov::testkit::PlatformTest {
 protected:
  void TearDown() override {
    if (m_db) DbClose(m_db);
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
    RivovTestSetCommandLine(nullptr);
    RuntimeTerminate();
  }

  // The platform of a server's agent manager ("namgr -e"), with the hook when `hooked`; the
  // [Samrel] section has server logging as `logging` says and `samrel`.
  void StartServer(bool hooked, const std::string& samrel = "", bool logging = true) {
    std::ofstream(data_dir_.File("korvane.ini"))
        << "[Samrel]\nProfileDebug_EnableServerLogging=" << (logging ? 1 : 0) << "\n" << samrel;
    RuntimeTerminate();
    ASSERT_EQ(EnvironmentSetInt("KitType", KIT_TYPE_SERVER), NOERROR);
    ASSERT_EQ(EnvironmentSetText("ServerName", kServerName), NOERROR);
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, hooked ? "nhksamrel" : ""), NOERROR);
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
    RivovTestSetCommandLine("namgr -e");
    std::filesystem::create_directories(data_dir_.File("Korvane"));
    ASSERT_EQ(RivovInit(), NOERROR);
  }

  // The configuration database made from the profiler's template, and the agent database
  // with its library.
  void MakeDatabases() {
    std::filesystem::copy_file(SAMREL_CONFIG_TEMPLATE_FILE, data_dir_.File("profconfig.ntf"),
                               std::filesystem::copy_options::overwrite_existing);
    DBHANDLE config = NULLHANDLE;
    ASSERT_EQ(CreateDatabaseFromTemplate(kConfigPath, "Profiler Configuration", "profconfig.ntf", &config), NOERROR);
    DbClose(config);
    m_db = rivov::testkit::CreateDatabase("orders.nsf", "Orders");
    AddCompiled("Greetings", "$ScriptLib", kLibrary, "sh");
  }

  // A saved, compiled filter note of the agent database.
  NOTEID AddCompiled(const std::string& title, const std::string& item, const std::string& source,
                     const std::string& flags) {
    const NOTEID id = rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FILTER, title, flags);
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
    EXPECT_EQ(ItemAppend(note, 0, item.c_str(), static_cast<uint16_t>(item.size()), TYPE_TEXT, source.data(),
                         static_cast<uint32_t>(source.size())),
              NOERROR);
    EXPECT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return id;
  }
  NOTEID AddAgent(const std::string& name) { return AddCompiled(name, "$AgentHScript", AgentSource(name), "f"); }

  // A configuration document for `agent` of "orders.nsf": the usual items, with `items`
  // changed (an empty value leaves the item out) and `runs` as "AgentRunCount" unless negative.
  NOTEID AddConfig(NOTEID agent, const std::map<std::string, std::string>& items = {}, double runs = -1) {
    char id[16];
    std::snprintf(id, sizeof id, "%X", agent);
    std::map<std::string, std::string> texts = {{"Form", PROFCONFIG_FORM},
                                                {PROFCONFIG_ITEM_ENABLED, "1"},
                                                {PROFCONFIG_ITEM_AGENT_ID, id},
                                                {PROFCONFIG_ITEM_DATABASE_PATH, "orders.nsf"},
                                                {PROFCONFIG_ITEM_DATABASE_TITLE, "Orders"},
                                                {PROFCONFIG_ITEM_TITLE, "Agent " + std::string(id)}};
    for (const auto& [name, value] : items) texts[name] = value;
    if (!texts.count(PROFCONFIG_ITEM_AGENT_UNID)) texts[PROFCONFIG_ITEM_AGENT_UNID] = AgentUnid(agent);
    DBHANDLE config = OpenConfig();
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(config, &note), NOERROR);
    for (const auto& [name, value] : texts) {
      if (!value.empty()) {
        EXPECT_EQ(ItemSetText(note, name.c_str(), value.data(), static_cast<uint16_t>(value.size())), NOERROR);
      }
    }
    if (runs >= 0) {
      EXPECT_EQ(ItemSetNumber(note, PROFCONFIG_ITEM_RUN_COUNT, runs), NOERROR);
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID saved = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &saved);
    NoteClose(note);
    DbClose(config);
    return saved;
  }

  // Attaches an ID file of the signer to configuration document `id`; its document id.
  std::string AttachSignerId(NOTEID id) {
    const std::string file = data_dir_.File("signer.id");
    EXPECT_EQ(IdFileCreate(file.c_str(), kSignerName, kSignerPassword), NOERROR);
    DBHANDLE config = OpenConfig();
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(config, id, 0, &note), NOERROR);
    EXPECT_EQ(NoteAttachFile(note, "$FILE", 5, file.c_str(), "signer.id", FILE_COMPRESS_NONE), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    ORIGINATORID oid{};
    NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
    NoteClose(note);
    DbClose(config);
    std::filesystem::remove(file);
    UNID unid{};
    std::memcpy(&unid, &oid, sizeof unid);
    CKRVString text;
    FormatUnid(text, unid);
    return text.GetText();
  }

  // Stores `password` for the configuration document `documentId`.
  void StorePassword(const std::string& documentId, const std::string& password) {
    const std::string path = CSignerCredentials::PathFor(data_dir_.File(kConfigPath));
    CSignerCredentials store;
    store.Load(path);
    store.Set(documentId, password);
    ASSERT_EQ(store.Save(path), CredentialStatus::Ok);
  }

  std::string AgentUnid(NOTEID agent) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db, agent, 0, &note), NOERROR);
    ORIGINATORID oid{};
    NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
    NoteClose(note);
    UNID unid{};
    std::memcpy(&unid, &oid, sizeof unid);
    CKRVString text;
    FormatUnid(text, unid);
    return text.GetText();
  }

  static DBHANDLE OpenConfig() {
    DBHANDLE config = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath(kConfigPath, &config), NOERROR);
    return config;
  }

  // Every document of the log database, oldest first; none when it does not exist.
  static std::vector<LogDocument> LogDocuments() {
    std::vector<LogDocument> documents;
    DBHANDLE log = NULLHANDLE;
    if (DbOpenByPath(kLogPath, &log) != NOERROR) return documents;
    TIMEDATE since{};
    TimeConstantSet(TIME_CONSTANT_NONE, &since);
    DHANDLE table = NULLHANDLE;
    EXPECT_EQ(DbModifiedRivovGet(log, &since, NOTE_CLASS_DOCUMENT, &table), NOERROR);
    NOTEID id = 0;
    for (int found = IdTableScan(table, 1, &id); found; found = IdTableScan(table, 0, &id)) {
      LogDocument document;
      document.id = id;
      for (const auto& item : rivov::testkit::DumpItems(log, id)) {
        if (item.name == ATTACH_ITEM_NAME && item.value.size() >= 2 + sizeof(ODS_FILE_OBJECT_RECORD))
          document.attachment.assign(item.value.begin() + 2 + sizeof(ODS_FILE_OBJECT_RECORD), item.value.end());
      }
      NOTEHANDLE note = NULLHANDLE;
      EXPECT_EQ(NoteOpenById(log, id, 0, &note), NOERROR);
      for (const char* name :
           {"Form", PROFLOG_ITEM_SERVER, PROFLOG_ITEM_PATH, PROFLOG_ITEM_TITLE, PROFLOG_ITEM_AGENT_TITLE,
            PROFLOG_ITEM_AGENT_UNID, PROFLOG_ITEM_AGENT_USER, PROFLOG_ITEM_ERROR_TEXT}) {
        char text[512] = {};
        ItemGetText(note, name, text, sizeof text);
        document.texts[name] = text;
      }
      ItemGetNumber(note, PROFLOG_ITEM_AGENT_ID, &document.agentId);
      ItemGetNumber(note, PROFLOG_ITEM_ERROR, &document.error);
      NoteClose(note);
      documents.push_back(document);
    }
    IdTableDestroy(table);
    DbClose(log);
    return documents;
  }

  // The snapshot attached to log document `id`, written to `file`.
  static void ExtractSnapshot(NOTEID id, const std::string& file) {
    DBHANDLE log = NULLHANDLE;
    ASSERT_EQ(DbOpenByPath(kLogPath, &log), NOERROR);
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(log, id, 0, &note), NOERROR);
    BLOCKID item{};
    ASSERT_EQ(ItemInfo(note, "$FILE", 5, &item, nullptr, nullptr, nullptr), NOERROR);
    EXPECT_EQ(AttachmentExtract(note, item, file.c_str()), NOERROR);
    NoteClose(note);
    DbClose(log);
  }

  std::string Console() {
    std::ifstream in(data_dir_.File("console.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  DBHANDLE m_db = NULLHANDLE;
};

}  // namespace server_test

// The hook as the platform loads it: "nhknolva" named in rivov.ini of the test's data
// directory, a client or a server, the controlled database and its log of the engine
// tests, boxes answered by the scripted driver, and the console log read back.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "afxdriver.h"
#include "engine/config/ConfigLocation.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/OwnerItems.h"
#include "OperationsFixture.h"
#include "rivov/extension.h"
#include "rivov/test_controls.h"

class HookFixture : public OperationsFixture {
 protected:
  void SetUp() override {}
  void TearDown() override {
    if (m_started) OperationsFixture::TearDown();
    EXPECT_EQ(m_driver.Finish(), "");
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    RivovTestSetWorkspaceLoaded(0);
    RuntimeTerminate();
  }

  // Starts the platform with the hook (the suite's NOLVA section written first), then the
  // controlled database configured with `config` (a client has its workspace, so that
  // boxes reach the driver; a server names its databases with its own name, while the
  // process acts for Ann). The configuration database is kept out of control, so that
  // reading it back never refreshes the hook's cache.
  void Start(int kitType, FixtureItems config = {}, const std::string& nolvaSection = "") {
    RivovTestSetWorkspaceLoaded(kitType == KIT_TYPE_CLIENT);
    if (kitType == KIT_TYPE_SERVER) config.push_back({NOLVA_ITEM_DATABASE_SERVER, std::string(SHOP)});
    std::ofstream(data_dir_.File("korvane.ini")) << "[NOLVA]\n" << nolvaSection;
    RuntimeTerminate();
    ASSERT_EQ(EnvironmentSetInt("KitType", kitType), NOERROR);
    ASSERT_EQ(EnvironmentSetText(SERVER_NAME_VARIABLE, m_serverName.c_str()), NOERROR);
    ASSERT_EQ(EnvironmentSetText("Config_DB", m_configOutOfControl ? "config.nsf" : ""), NOERROR);
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, m_addins.c_str()), NOERROR);
    ASSERT_EQ(RivovInit(), NOERROR);
    OperationsFixture::SetUp();
    m_started = true;
    if (!config.empty()) Configure(config);
  }

  // Ends the runtime and starts it again on the same data directory, as a server restarts
  // its tasks; the fixture's databases are opened again and the user is Ann again.
  void Restart() {
    OperationsFixture::TearDown();
    RuntimeTerminate();
    ASSERT_EQ(RivovInit(), NOERROR);
    for (auto [db, path] : {std::pair{&m_config, "config.nsf"}, {&m_orders, "orders.nsf"}, {&m_log, "log.nsf"}})
      ASSERT_EQ(DbOpenByPath(path, db), NOERROR);
    SwitchTo(ANN);
    InstallHost();
    m_context.Open();
  }

  // Ends a start and empties the data directory for the next.
  void Stop() {
    TearDown();
    m_started = false;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir_.File("")))
      std::filesystem::remove_all(entry.path());
  }

  // Saves an item's new text with the flags; the save's status.
  STATUS SaveText(NOTEID id, const char* item, const std::string& text, uint16_t flags = 0) {
    NOTEHANDLE note = Open(id);
    ItemSetText(note, item, text.data(), static_cast<uint16_t>(text.size()));
    const STATUS status = NoteSave(note, flags);
    NoteClose(note);
    return status;
  }
  // A new form saved as a designer saves it (the hook then checks it out to its creator);
  // the save's status.
  STATUS SaveNewForm(const std::string& title) {
    NOTEHANDLE note = NULLHANDLE;
    if (STATUS status = NoteCreate(m_orders, &note)) return status;
    const uint16_t formClass = NOTE_CLASS_FORM;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass);
    ItemSetText(note, FIELD_TITLE, title.data(), static_cast<uint16_t>(title.size()));
    const STATUS status = NoteSave(note, 0);
    NoteClose(note);
    return status;
  }
  // A form that nobody holds: its state cleared by an internal save the hook lets through.
  NOTEID Unheld(const std::string& title) {
    const NOTEID id = Form(title);
    NOTEHANDLE note = Open(id);
    WriteOwnerItems(note, OWNER_NONE, OWNER_WRITE_FORCE, ANN);
    EXPECT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
    NoteClose(note);
    return id;
  }
  // A form `user` holds (written by an internal save the hook lets through).
  NOTEID HeldBy(const char* user, const std::string& title) {
    const NOTEID id = Form(title);
    NOTEHANDLE note = Open(id);
    WriteOwnerItems(note, OWNER_ME, OWNER_WRITE_FORCE, user);
    EXPECT_EQ(NoteSave(note, UPDATE_INTERNAL), NOERROR);
    NoteClose(note);
    return id;
  }
  std::string ConsoleLog() const {
    std::stringstream text;
    text << std::ifstream(data_dir_.File("console.log")).rdbuf();
    return text.str();
  }
  static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

  static constexpr char SHOP[] = "CN=Shop/O=Acme";  // the server's own name

  CScriptedDriver m_driver;
  bool m_started = false;
  bool m_configOutOfControl = true;
  std::string m_addins = "nhknolva";  // the hooks the platform loads, in order
  std::string m_serverName = SHOP;    // rivov.ini's ServerName
};

// Shared pieces of the element-operation tests: a controlled database with a configuration
// document naming a log made from the log template, two designers with ID files the test
// switches between, and a host that answers questions and comment dialogs from a script
// and records every question and line.
#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/hostui/HostUICallback.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "core/messages/MessageText.h"
#include "engine/log/LogItems.h"
#include "engine/log/LogLookup.h"
#include "engine/operations/OperationOptions.h"
#include "engine/state/CommentRequest.h"
#include "engine/state/SourceControlEngine.h"
#include "NolvaConfigFixture.h"

class OperationsFixture : public NolvaConfigFixture {
 protected:
  static constexpr char ANN[] = "CN=Ann Lee/O=Acme";
  static constexpr char BOB[] = "CN=Bob Roe/O=Acme";

  // A question the host was asked: box kind, style and text.
  struct Question {
    uint16_t kind;
    uint32_t style;
    std::string text;
  };
  // How the scripted comment dialog answers.
  struct DialogAnswer {
    HUIVALUE result = HUI_RESULT_OK;
    std::string comment = "typed";
    bool keepCheckedOut = false;
    bool useCheckOutComment = false;
  };

  void SetUp() override {
    NolvaConfigFixture::SetUp();
    std::filesystem::copy_file(NOLVA_LOG_TEMPLATE_FILE, data_dir_.File("NOLVALogf.ntf"));
    DBHANDLE log = NULLHANDLE;
    ASSERT_EQ(DbCreateFromTemplate("NOLVALogf.ntf", "log.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &log), NOERROR);
    m_log = log;
    for (const char* user : {ANN, BOB}) ASSERT_EQ(IdFileCreate(IdFile(user).c_str(), user, "pw"), NOERROR);
    SwitchTo(ANN);
    m_configId = AddDocument(m_config, Configuration({}));
    InstallHost();
    m_context.Open();
  }
  void TearDown() override {
    m_context.Close();
    ClearHostUICallback();
    SECReattachToRootID();
    if (m_log) DbClose(m_log);
    NolvaConfigFixture::TearDown();
  }

  // The configuration document's items: the log, its key, and `extra` after them.
  FixtureItems Configuration(const FixtureItems& extra) {
    FixtureItems items = ConfigItems("orders.nsf");
    items.push_back({NOLVA_ITEM_LOG_PATH, std::string("log.nsf")});
    items.push_back({NOLVA_ITEM_LOG_KEY, std::string("ORDERS-KEY")});
    items.insert(items.end(), extra.begin(), extra.end());
    return items;
  }
  // Changes the document and starts a context that reads it afresh.
  void Configure(const FixtureItems& items) {
    UpdateDocument(m_config, m_configId, items);
    m_context.Close();
    m_context.Open();
  }
  SourceControlEngine& Engine() { return *m_context.Engine(); }
  // The scripted host below answers this module's questions and records its lines.
  void InstallHost() { InstallHostUICallbackWithData(&OperationsFixture::Host, this); }

  std::string IdFile(const char* user) const { return data_dir_.File(std::string(user).substr(3, 3) + ".id"); }
  void SwitchTo(const char* user) { ASSERT_EQ(SECKFMSwitchToIDFile(IdFile(user).c_str(), "pw"), NOERROR); }

  // A saved form of the controlled database.
  NOTEID Form(const std::string& title, const FixtureItems& extra = {}) {
    FixtureItems items{{FIELD_TITLE, title}};
    items.insert(items.end(), extra.begin(), extra.end());
    return AddDocument(m_orders, items, NOTE_CLASS_FORM);
  }
  // The element checked out to the current user.
  NOTEID CheckedOut(NOTEID id, const char* comment = "") {
    CKRVString text(comment);
    EXPECT_EQ(Engine().CheckOutNote(m_orders, id, &text, nullptr, 0), 0u);
    return id;
  }
  // A user's change to an element: an item written and saved.
  void Edit(NOTEID id, const std::string& value) { UpdateDocument(m_orders, id, {{"Body", value}}); }
  NOTEHANDLE Open(NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_orders, id, 0, &note), NOERROR);
    return note;
  }
  UNID Unid(NOTEID id) {
    CINAPNoteHandle note(Open(id), true);
    ORIGINATORID oid{};
    NoteHeaderGet(note.handle, NOTE_FIELD_OID, &oid);
    return {oid.File, oid.Note};
  }
  bool Exists(NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(m_orders, id, 0, &note) != NOERROR) return false;
    NoteClose(note);
    return true;
  }
  std::string Text(NOTEID id, const char* item) {
    CINAPNoteHandle note(Open(id), true);
    CKRVString text;
    ReadTextItem(note.handle, item, text);
    return text.GetText();
  }
  // The names of the element's source-control items, in note order.
  std::vector<std::string> StateItems(NOTEID id) {
    std::vector<std::string> names;
    for (const auto& item : rivov::testkit::DumpItems(m_orders, id))
      if (item.name.rfind(SOURCE_CONTROL_ITEM_PREFIX, 0) == 0) names.push_back(item.name);
    return names;
  }
  // The log's entries of one form ("NOLVAHistory", ...), as note ids.
  std::vector<NOTEID> LogEntries(NolvaLogKind kind) {
    std::vector<NOTEID> ids;
    DbSearch(
        m_log, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
        [](void* out, const SEARCH_MATCH* match, const void*) -> STATUS {
          if (!(match->ID & NOTEID_DELETED_FLAG)) static_cast<std::vector<NOTEID>*>(out)->push_back(match->ID);
          return NOERROR;
        },
        &ids, nullptr);
    std::vector<NOTEID> matching;
    for (NOTEID id : ids) {
      NOTEHANDLE entry = NULLHANDLE;
      if (NoteOpenById(m_log, id, 0, &entry) != NOERROR) continue;
      CKRVString form;
      ReadTextItem(entry, "Form", form);
      if (std::string(form.GetText()) == NOLVA_LOG_FORMS[kind]) matching.push_back(id);
      NoteClose(entry);
    }
    return matching;
  }
  std::string LogText(NOTEID entry, const char* item) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(m_log, entry, 0, &note) != NOERROR) return "<no entry>";
    CKRVString text;
    ReadTextItem(note, item, text);
    NoteClose(note);
    return text.GetText();
  }
  // A note-id table of the elements (the test keeps it).
  DHANDLE Set(const std::vector<NOTEID>& ids) {
    CINAPTableHandle& table = m_tables.emplace_back();
    EXPECT_EQ(IdTableCreate(0, &table.handle), NOERROR);
    table.owns = true;
    for (NOTEID id : ids) IdTableInsert(table.handle, id, nullptr);
    return table.handle;
  }

  // The message's text formatted, as the host sees it.
  static std::string Message(KRVSTATUS id, const char* argument = nullptr, const char* second = nullptr) {
    CKRVString text;
    FormatMessageString(id, &text, argument, second);
    return text.GetText();
  }
  bool Logged(int level, const std::string& line) const {
    for (const auto& [lineLevel, text] : m_lines)
      if (lineLevel == level && text == line) return true;
    return false;
  }
  int Asked(KRVSTATUS id, const char* argument = nullptr) const {
    const std::string text = Message(id, argument);
    int count = 0;
    for (const Question& question : m_questions) count += question.text == text;
    return count;
  }

  SourceControlContext m_context;
  DBHANDLE m_log = NULLHANDLE;
  NOTEID m_configId = 0;
  std::deque<HUIVALUE> m_answers;         // to the questions, then Yes
  std::deque<DialogAnswer> m_dialogs;     // to the comment dialogs, then OK with "typed"
  std::vector<Question> m_questions;
  std::vector<std::pair<int, std::string>> m_lines;
  std::vector<std::string> m_captions;    // of the comment dialogs
  std::deque<CINAPTableHandle> m_tables;
  std::vector<uint16_t> m_kinds;           // of every request, in order
  std::vector<std::string> m_statusTexts;  // status-line texts
  std::function<void(const std::string&)> m_onStatusText;  // run at each status-line text, when set
  std::function<void(uint16_t kind)> m_onRequest;          // run at every request, when set

  static constexpr HUIVALUE PROGRESS_WINDOW = 77;

 private:
  static HUIVALUE Host(uint16_t kind, HUIVALUE a, HUIVALUE b, void* data) {
    auto* self = static_cast<OperationsFixture*>(data);
    self->m_kinds.push_back(kind);
    if (self->m_onRequest) self->m_onRequest(kind);
    switch (kind) {
      case HUI_PROGRESS_OPEN: return PROGRESS_WINDOW;
      case HUI_STATUS_TEXT:
        self->m_statusTexts.emplace_back(reinterpret_cast<const char*>(a));
        if (self->m_onStatusText) self->m_onStatusText(self->m_statusTexts.back());
        return 0;
      case HUI_LOG: self->m_lines.emplace_back(static_cast<int>(a), reinterpret_cast<const char*>(b)); return 0;
      case HUI_MESSAGE_BOX: case HUI_MESSAGE_BOX_ALL: return self->Answer(kind, a, b);
      case HUI_RUN_FUNCTION: return self->RunDialog(*reinterpret_cast<CommentDialogRecord*>(a));
      default: return 0;
    }
  }
  HUIVALUE Answer(uint16_t kind, HUIVALUE text, HUIVALUE style) {
    m_questions.push_back({kind, static_cast<uint32_t>(style), reinterpret_cast<const char*>(text)});
    if (m_answers.empty()) return HUI_RESULT_YES;
    const HUIVALUE answer = m_answers.front();
    m_answers.pop_front();
    return answer;
  }
  HUIVALUE RunDialog(CommentDialogRecord& record) {
    m_captions.push_back(std::string(record.title) + " - " + record.subtitle);
    DialogAnswer answer;
    if (!m_dialogs.empty()) {
      answer = m_dialogs.front();
      m_dialogs.pop_front();
    }
    if (answer.result != HUI_RESULT_OK) return answer.result;
    *record.comment = CKRVString(answer.comment.c_str());
    if (record.keepCheckedOut) *record.keepCheckedOut = answer.keepCheckedOut;
    if (record.useCheckOutComment) *record.useCheckOutComment = answer.useCheckOutComment;
    return HUI_RESULT_OK;
  }
};

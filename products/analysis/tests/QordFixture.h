// Shared pieces of the analysis tests: an analysis database and a source database made in
// code, a run context with its root, a concrete design-element node, and readers of the
// analysis documents' items.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "language/chunks/ScriptChunk.h"
#include "model/QORDDatabase.h"
#include "model/QORDNodeClasses.h"
#include "rivov/rivov.h"
#include "fixture_notes.h"
#include "scoped_data_dir.h"

namespace qord_test {

// A design element of the tests' own kind.
class TestElement : public CQORDObject {
 public:
  using CQORDObject::CQORDObject;
  KRVSTATUS Analyze(NOTEHANDLE, NOTEHANDLE) override { return 0; }
  int32_t GetKind() const override { return 1; }
};

// Lines the run logs through the host callback, with their levels.
struct LoggedLine {
  int level;
  std::string text;
};
inline std::vector<LoggedLine>& LoggedLines() {
  static std::vector<LoggedLine> lines;
  return lines;
}
inline HUIVALUE RecordLine(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  if (kind == HUI_LOG) LoggedLines().push_back({static_cast<int>(a), reinterpret_cast<const char*>(b)});
  return 0;
}

// The platform restarted with an environment variable that a start reads (a hook list, a
// script front end), and stopped with it set back, for the next test to start afresh.
inline STATUS RestartPlatformWith(const char* variable, const char* value) {
  RuntimeTerminate();
  if (STATUS status = EnvironmentSetText(variable, value)) return status;
  return RivovInit();
}
inline void StopPlatformWithout(const char* variable) {
  EnvironmentSetText(variable, "");
  RuntimeTerminate();
}

// A chunk writer for the run that records what it was asked to write (chunk name and
// number) and names the chunk's node.
inline std::vector<std::string>& WrittenChunks() {
  static std::vector<std::string> chunks;
  return chunks;
}
inline KRVSTATUS RecordChunk(CQORDScriptChunk* node, CScriptChunkImpl* chunk, int32_t sequence) {
  const std::string name = chunk->GetType() == CHUNK_MODULE ? "(module)" : chunk->name.GetText();
  node->SetName(name.c_str());
  WrittenChunks().push_back(name + " " + std::to_string(sequence));
  return 0;
}

inline std::string PathOf(const CQORDNode& node, bool includeSelf) {
  CKRVString path;
  node.GetPath(&path, includeSelf);
  return path.GetText();
}

class AnalysisDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    analysisDb_ = rivov::testkit::CreateDatabase("analysis.nsf", "Analysis");
    sourceDb_ = rivov::testkit::CreateDatabase("source.nsf", "Source");
    context_.analysisDb = analysisDb_;
    context_.sourceDb = sourceDb_;
    root_ = std::make_unique<CQORDDatabase>(&context_);
    context_.root = root_.get();
    root_->SetDbTitle("Sales");
    root_->SetDbReplicaId("0123456789ABCDEF");
    root_->SetSeen();
    SaveDocument(*root_);
    LoggedLines().clear();
  }
  void TearDown() override {
    root_.reset();
    DbClose(analysisDb_);
    DbClose(sourceDb_);
  }

  // Writes the node's document (header fields, $REF to its parent's) and binds the node
  // to it; a design element's document gives the node its docUnid.
  NOTEID SaveDocument(CQORDNode& node) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
    WriteTextItem(note, "$QORDKey", node.GetKey());
    node.WriteHeaderFields(note, false);
    if (node.GetParent()) {
      EXPECT_EQ(node.WriteParentRef(note, 0), 0u);
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    node.SetNoteId(id);
    if (node.IsDesignElement()) node.SetDocUnid(UnidText(id).c_str());
    return id;
  }

  template <class Node = TestElement>
  Node* AddElement(CQORDNode* parent, const char* title) {
    auto* node = static_cast<Node*>(parent->AddChild(std::make_unique<Node>(&context_)));
    if constexpr (std::is_base_of_v<CQORDObject, Node>) {
      node->SetTitle(title);
      node->SetElementUnid((std::string(32 - std::strlen(title), '0') + title).c_str());
    } else {
      node->SetKey(title);
    }
    SaveDocument(*node);
    return node;
  }

  // Reading documents back.
  // The universal id of a note of the analysis database, or of `db`.
  std::string UnidText(NOTEID id, DBHANDLE db = NULLHANDLE) const {
    ORIGINATORID oid{};
    NoteInfoById(db ? db : analysisDb_, id, &oid, nullptr, nullptr);
    UNID unid;
    std::memcpy(&unid, &oid, sizeof unid);
    CKRVString text;
    FormatUnid(text, unid);
    return text.GetText();
  }
  std::vector<rivov::testkit::ItemDump> Items(NOTEID id) const { return rivov::testkit::DumpItems(analysisDb_, id); }
  const rivov::testkit::ItemDump* Item(const std::vector<rivov::testkit::ItemDump>& items, const char* name) const {
    for (const auto& item : items)
      if (item.name == name) return &item;
    return nullptr;
  }
  std::string Text(NOTEID id, const char* name) const {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(analysisDb_, id, 0, &note) != NOERROR) return "<no document>";
    CKRVString text;
    ReadTextItem(note, name, text);
    NoteClose(note);
    return text.GetText();
  }
  // The entries of a text or text-list item; "<absent>" alone when it cannot be read.
  std::vector<std::string> List(NOTEID id, const char* name) const {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(analysisDb_, id, 0, &note) != NOERROR) return {"<no document>"};
    std::vector<CKRVString> entries;
    std::vector<std::string> texts;
    if (ReadTextListItem(note, name, entries) != 0) texts.push_back("<absent>");
    for (const CKRVString& entry : entries) texts.emplace_back(entry.GetText());
    NoteClose(note);
    return texts;
  }
  double Number(NOTEID id, const char* name) const {
    NOTEHANDLE note = NULLHANDLE;
    double number = -1;
    if (NoteOpenById(analysisDb_, id, 0, &note) != NOERROR) return -2;
    ItemGetNumber(note, name, &number);
    NoteClose(note);
    return number;
  }
  bool Exists(NOTEID id) const {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(analysisDb_, id, 0, &note) != NOERROR) return false;
    NoteClose(note);
    return true;
  }
  // The universal id the document's $REF names, as text.
  std::string RefTarget(NOTEID id) const {
    const auto items = Items(id);
    const auto* ref = Item(items, "$REF");
    if (!ref || ref->value.size() != 2 + 18) return "<no $REF>";
    UNID unid;
    std::memcpy(&unid, ref->value.data() + 4, sizeof unid);
    CKRVString text;
    FormatUnid(text, unid);
    return text.GetText();
  }
  // The note ids of the documents whose $QORDKey is `key`.
  std::vector<NOTEID> DocumentsKeyed(const char* key) const {
    std::vector<NOTEID> found;
    for (NOTEID id = 1; id < 0x400; ++id)
      if (Exists(id) && Text(id, "$QORDKey") == key) found.push_back(id);
    return found;
  }

  rivov::testkit::ScopedDataDir dataDir_;
  DBHANDLE analysisDb_ = NULLHANDLE;
  DBHANDLE sourceDb_ = NULLHANDLE;
  AnalysisRunContext context_;
  std::unique_ptr<CQORDDatabase> root_;
};

// An analysis database with the platform started with the suite's RivovScript front end, so
// notes compile, and the run's chunk writes recorded; the design notes a test keeps open in
// notes_ are closed at the end.
class ScriptAnalysisDatabase : public AnalysisDatabase {
 protected:
  void SetUp() override {
    ASSERT_EQ(RestartPlatformWith(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
    AnalysisDatabase::SetUp();
    context_.chunkWriter = RecordChunk;
    WrittenChunks().clear();
  }
  void TearDown() override {
    for (NOTEHANDLE note : notes_) NoteClose(note);
    AnalysisDatabase::TearDown();
    StopPlatformWithout(LS_FRONTEND_VARIABLE);
  }
  std::vector<NOTEHANDLE> notes_;
};

}  // namespace qord_test

// Java agents in real databases, their archives built by the JDK's archive tool: the
// record's lines, one child per archive file in exact name order, and two agents compared
// record first, then file by file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ItemFixture.h"
#include "RecordBytes.h"
#include "compare/lines/PropertyLineList.h"
#include "compare/records/CDRecordNodeFactory.h"
#include "compare/records/JavaAgentRecordNodes.h"
#include "design/itemvalues/ItemComposite.h"
#include "rivov/attach.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Fixture that keeps alive what the tests hold by raw pointer. Agent writes a note, reads its
// action item back into a composite and builds a node from the first record; composite and node
// then stay in m_actions and m_nodes until TearDown.
class JavaAgentTest : public ItemFixture {
 protected:
  void TearDown() override {
    // Nodes go before the composites whose records they were built from, and both go before the
    // base fixture's own teardown, since they were made from its notes.
    m_nodes.clear();
    m_actions.clear();
    ItemFixture::TearDown();
  }

  // A saved agent in `db` whose Java record names `className` and whose source archive,
  // built by the JDK's tool, holds `files` (none: no archive).
  CDIFFCDRecordNodeData* Agent(DBHANDLE db, const std::string& className, const Files& files) {
    NOTEHANDLE note = NewNote(db, NOTE_CLASS_FILTER);
    if (!files.empty()) Attach(note, files);
    Append(note, "$AssistAction", TYPE_ACTION, Record(className));
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    KRVSTATUS status = 0;
    m_actions.push_back(std::make_unique<CKRVItemComposite>(note, "$AssistAction", &status));
    EXPECT_EQ(status, 0u);
    m_nodes.push_back(CreateCDRecordNodeData(TYPE_ACTION, *m_actions.back()->GetRecords().front(), note));
    // The vector may grow and move its unique_ptrs, but the node itself stays put, so a pointer
    // from an earlier call remains valid.
    return m_nodes.back().get();
  }
  static std::string Record(const std::string& className) {
    const std::string fileList = className + ".class" + std::string(1, '\0');
    RecordBody body;
    // The lengths must match the texts appended below, in the same order. For "Hello" they are 5,
    // then 4 for "bin/", then 12 for "Hello.class" with its closing zero.
    body.Word(static_cast<uint16_t>(className.size())).Word(4).Word(static_cast<uint16_t>(fileList.size())).Word(0);
    body.Word(0).Dword(0).Text(className).Text("bin/").Text(fileList);
    const std::vector<uint8_t> bytes = WordRecord(0xFF93, body);
    return std::string(bytes.begin(), bytes.end());
  }
  // Archives of the same files are built once (the tool is slow to start).
  void Attach(NOTEHANDLE note, const Files& files) {
    std::string key;
    // The order of the files is part of the key, so the same files listed in another order make a
    // second archive.
    for (const auto& [file, text] : files) key += file + '\n' + text + '\n';
    if (!m_jars.count(key)) m_jars[key] = Build(files);
    // ASSERT macros return without a value, so they fit a void function such as this one; Agent
    // and Build return something and use EXPECT.
    ASSERT_EQ(NoteAttachFile(note, ATTACH_ITEM_NAME, 5, m_jars[key].c_str(), "%%source%%.jar", 0), NOERROR);
  }
  std::string Build(const Files& files) {
    // In Attach the right side of the assignment runs before m_jars[key] adds its entry, so the
    // size counts earlier archives: the first is agent0, the next agent1.
    const std::string name = "agent" + std::to_string(m_jars.size());
    const std::string folder = data_dir_.File(name + ".d");
    EXPECT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::string names;
    for (const auto& [file, text] : files) {
      // The temporary stream is destroyed at the end of the statement, which flushes and closes
      // the file before the tool reads it.
      std::ofstream(folder + "/" + file, std::ios::binary) << text;
      names += " -C '" + folder + "' '" + file + "'";
    }
    const std::string jar = data_dir_.File(name + ".jar");
    // M leaves out the manifest and -C keeps the folder out of the entry names, so the archive
    // holds just the files given.
    EXPECT_EQ(std::system(("jar cfM '" + jar + "'" + names).c_str()), 0);
    return jar;
  }

  static std::pair<int32_t, int32_t> States(CDIFFNodeData* left, CDIFFNodeData* right) {
    int32_t exact = 0, significant = 0;
    left->Compare(right, &exact, &significant, 0);
    return {exact, significant};
  }
  static std::vector<std::string> Keys(const NodeDataList& children) {
    std::vector<std::string> keys;
    for (const auto& child : children) keys.push_back(child->GetKey().GetText());
    return keys;
  }

  std::vector<std::unique_ptr<CKRVItemComposite>> m_actions;
  std::vector<std::unique_ptr<CDIFFCDRecordNodeData>> m_nodes;
  std::map<std::string, std::string> m_jars;  // files -> archive
};

const std::pair<int32_t, int32_t> kSame{COMPARE_STATE_SAME, COMPARE_STATE_SAME};
const std::pair<int32_t, int32_t> kDifferent{COMPARE_STATE_DIFFERENT, COMPARE_STATE_DIFFERENT};

TEST_F(JavaAgentTest, RecordLinesAndFilesAsChildren) {
  // The files come unsorted, and b.java and B.java need a file system that tells case apart, or
  // one would overwrite the other.
  CDIFFCDRecordNodeData* agent = Agent(
      m_left, "Hello", {{"b.java", "class B {}"}, {"B.java", "class Big {}"}, {"A.java", "String s = \"\\u0041\";"}});
  std::vector<const char*> lines;
  agent->GetPropertyLines(lines);
  std::vector<std::string> shown;
  for (const char* line : lines) {
    const PropertyLineParts parts = ParsePropertyLine(line);
    // The text is copied because the lines are handed back before the checks run.
    shown.push_back(parts.kind == PropertyLineKind::Property ? std::string(parts.label) + "=" + std::string(parts.value)
                                                              : std::string(line));
  }
  agent->ReleasePropertyLines(lines);
  // 65427 is 0xFF93, the signature that Record writes.
  EXPECT_EQ(shown.front(), "Signature (WORD)=65427");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Class Name="), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Hello.class"), shown.end());
  EXPECT_EQ(shown.back(), "Spare DWORD=0");

  // Names differing only in case are two files; texts have their escapes decoded.
  ASSERT_TRUE(agent->HasChildren());
  NodeDataList children;
  agent->BuildChildren(children, 0);
  // Plain byte order would put B.java before b.java.
  EXPECT_EQ(Keys(children), (std::vector<std::string>{"A.java", "b.java", "B.java"}));  // collating order
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0]->GetKind(), NODE_KIND_ITEM);
  children[0]->GetPropertyLines(lines);
  ASSERT_EQ(lines.size(), 2u);
  // The source file holds the escape itself, since the C++ literal doubles the backslash; the node
  // shows it as A.
  EXPECT_STREQ(lines[1], "  String s = \"A\";");
  children[0]->ReleasePropertyLines(lines);
}

TEST_F(JavaAgentTest, AgentsCompareRecordFirstThenFileByFile) {
  const Files files{{"A.java", "class A {}"}, {"B.java", "class B {}"}};
  struct Case {
    const char* what;
    std::string className;
    Files right;
    std::pair<int32_t, int32_t> states;
  };
  // Files pair by their place in name order, not by name: C.java meets A.java and D.java meets
  // B.java, and equal texts make the agents the same.
  const Case cases[] = {
      {"same record and files", "Hello", files, kSame},
      {"contents differing in case", "Hello", {{"A.java", "class A {}"}, {"B.java", "CLASS B {}"}}, kDifferent},
      {"another entry count", "Hello", {{"A.java", "class A {}"}}, kDifferent},
      {"other names, same texts by position", "Hello", {{"C.java", "class A {}"}, {"D.java", "class B {}"}}, kSame},
      {"another class name", "World", files, kDifferent},
  };
  for (const Case& c : cases) {
    CDIFFCDRecordNodeData* left = Agent(m_left, "Hello", files);
    CDIFFCDRecordNodeData* right = Agent(m_right, c.className, c.right);
    EXPECT_EQ(States(left, right), c.states) << c.what;
  }

  // Without a note to read, or without archives on both sides, only the records count.
  const std::string bytes = Record("Hello");
  const std::unique_ptr<CKRVCDRecord> record = MakeRecord(0xFF93, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  const std::unique_ptr<CDIFFCDRecordNodeData> detached = CreateCDRecordNodeData(TYPE_ACTION, *record, NULLHANDLE);
  EXPECT_FALSE(detached->HasChildren());
  EXPECT_EQ(States(detached.get(), Agent(m_right, "Hello", files)), kSame);
  EXPECT_EQ(States(Agent(m_left, "Hello", {}), Agent(m_right, "Hello", {})), kSame);
}

}  // namespace

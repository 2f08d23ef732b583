// Replace All leaves no element running old code: every shape a script can have in a design
// note comes out of a replace recompiled, or without the object code of its old source so
// that it is compiled afresh, and when run it runs the new source.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "ScriptHookFixture.h"
#include "rivov/agent.h"
#include "tool_run.h"

namespace {

// The script every shape runs: it calls the old mark, and after "Old" became "New" the new one.
constexpr char kLibrary[] = "daxrfixhook";
std::string MarkingScript(const std::string& procedure) {
  return "Declare Sub ScriptMarkOld Lib \"" + std::string(kLibrary) + "\" ()\nSub " + procedure +
         "\n  Call ScriptMarkOld\nEnd Sub\n";
}
// What the fixture's marks record.
constexpr uint32_t kOldMark = 1, kNewMark = 2;

// Signatures and flags of the records built here.
constexpr uint16_t kHotspotBegin = 0xFFAD, kHotspotButton = 3, kScriptAction = 0xFF85, kObjectCode = 0xFFB1;
constexpr uint32_t kHotspotRunsScript = 0x100;
constexpr uint8_t kHotspotEnd = 0xAE, kActionHeader = 0x81;

std::string WithNul(const std::string& text, bool nul) { return nul ? text + std::string(1, '\0') : text; }
std::string Padded(std::string record) {
  if (record.size() % 2) record.push_back('\0');
  return record;
}

// A button whose click runs `source`, in a paragraph of its own.
std::string ButtonBody(const std::string& source) {
  std::string hotspot = WordBytes(kHotspotButton) + LongBytes(kHotspotRunsScript) +
                        WordBytes(static_cast<uint16_t>(source.size())) + source;
  return ByteRecord(0x81) + Padded(WordRecord(kHotspotBegin, hotspot)) + ByteRecord(kHotspotEnd) + ByteRecord(0x81);
}
// An agent's action list holding one script action.
std::string ScriptAction(const std::string& source) {
  const std::string record = LongBytes(0) + LongBytes(static_cast<uint32_t>(source.size())) + source;
  return ByteRecord(kActionHeader) + Padded(WordRecord(kScriptAction, record));
}

// The records of a rich-text value (after its type word): signature and bytes.
struct Record {
  uint16_t signature;
  std::string bytes;
};
std::vector<Record> Records(const std::string& value) {
  std::vector<Record> records;
  for (size_t at = 2; at + 2 <= value.size();) {
    const auto high = static_cast<uint8_t>(value[at + 1]);
    uint16_t signature = GetWord(value, at);
    size_t length = 0;
    if (high == 0xFF) {
      length = GetWord(value, at + 2);
    } else if (high == 0) {
      length = GetLong(value, at + 2);
    } else {
      signature = static_cast<uint8_t>(value[at]);
      length = high;
    }
    if (length < 2 || at + length > value.size()) break;
    records.push_back({signature, value.substr(at, length)});
    at += length + (length & 1);
  }
  return records;
}

// Whether object code names `name`, whatever the case, in UTF-16 (as its string table
// holds names) or in single bytes.
bool HoldsName(std::string bytes, const std::string& ascii) {
  std::string wide;
  for (char c : ascii) wide += std::string{c, '\0'};
  std::string narrow = ascii;
  for (std::string* text : {&bytes, &wide, &narrow})
    std::transform(text->begin(), text->end(), text->begin(), [](unsigned char c) { return std::toupper(c); });
  return bytes.find(wide) != std::string::npos || bytes.find(narrow) != std::string::npos;
}

class ScriptRecompile : public ScriptHookFixture {
 protected:
  void SetUp() override {
    ScriptHookFixture::SetUp();
    m_marks = dlopen((TestProgramFolder() + "/lib" + kLibrary + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_marks, nullptr) << dlerror();
    m_takeMarks = reinterpret_cast<uint32_t (*)()>(dlsym(m_marks, "ScriptMarksTaken"));
    ASSERT_NE(m_takeMarks, nullptr);
    for (DesignElementKind kind : {DESIGN_KIND_FORM, DESIGN_KIND_AGENT, DESIGN_KIND_SCRIPT_LIBRARY})
      m_selection.typeFlags[kind] = 1;
  }
  void TearDown() override {
    ScriptHookFixture::TearDown();
    if (m_marks) dlclose(m_marks);
  }

  // A design note of the class and flags, filled, compiled and saved.
  NOTEID AddCompiled(uint16_t noteClass, const char* flags, const std::string& title,
                     const std::function<void(NOTEHANDLE)>& fill) {
    NOTEHANDLE note = NewNote(noteClass, flags);
    EXPECT_EQ(ItemSetText(note, "$TITLE", title.data(), static_cast<uint16_t>(title.size())), NOERROR);
    fill(note);
    EXPECT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
    return SaveAndClose(note);
  }
  static void Append(NOTEHANDLE note, const char* name, uint16_t type, const std::string& value) {
    EXPECT_EQ(ItemAppend(note, 0, name, static_cast<uint16_t>(strlen(name)), type, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
  }

  // The object code of a note: its object-code items and the object-code records of its body.
  std::vector<std::string> ObjectCode(NOTEID id) {
    std::vector<std::string> code;
    for (const rivov::testkit::ItemDump& item : rivov::testkit::DumpItems(m_db, id)) {
      const std::string value(item.value.begin(), item.value.end());
      if (item.name == "$AgentHScript_O" || item.name == "$AssistAction_Ex" || item.name == "$ScriptLib_O")
        code.push_back(value);
      if (item.name == "$Body")
        for (const Record& record : Records(value))
          if (record.signature == kObjectCode) code.push_back(record.bytes);
    }
    return code;
  }

  // Compiles a note that has no object code, as the platform does when it next needs it.
  void CompileWhenWithoutCode(NOTEID id) {
    if (!ObjectCode(id).empty()) return;
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
    EXPECT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  // The marks an agent's run called.
  uint32_t RunAgent(NOTEID id) {
    m_takeMarks();
    EXPECT_EQ(AgentRun(m_db, id, 0), NOERROR);
    return m_takeMarks();
  }

  void* m_marks = nullptr;
  uint32_t (*m_takeMarks)() = nullptr;
};

// Each shape after Replace All, with and without the compile option: no object code of the
// old source is left; run (compiled first when it has no code), it calls the new mark. A
// button's code cannot run on its own: its compiled code names the new mark. A library runs
// through an agent that uses it.
TEST_F(ScriptRecompile, EveryScriptShapeRunsItsNewSourceAfterReplaceAll) {
  enum Trial { RUN_AGENT, RUN_LIBRARY, READ_CODE };
  struct Shape {
    const char* name;
    uint16_t noteClass;
    const char* flags;
    const char* item;
    uint16_t type;
    std::string value;
    Trial trial;
  };
  const std::string button = MarkingScript("Click"), agent = MarkingScript("Initialize");
  const Shape shapes[] = {
      {"button hotspot, source with its NUL", NOTE_CLASS_FORM, "", "$Body", TYPE_COMPOSITE,
       ButtonBody(WithNul(button, true)), READ_CODE},
      {"button hotspot, source without a NUL", NOTE_CLASS_FORM, "", "$Body", TYPE_COMPOSITE, ButtonBody(button),
       READ_CODE},
      {"agent with its script in $AgentHScript", NOTE_CLASS_FILTER, "f", "$AgentHScript", TYPE_TEXT, agent, RUN_AGENT},
      {"agent action record, source with its NUL", NOTE_CLASS_FILTER, "f", "$AssistAction", TYPE_ACTION,
       ScriptAction(WithNul(agent, true)), RUN_AGENT},
      {"agent action record, source without a NUL", NOTE_CLASS_FILTER, "f", "$AssistAction", TYPE_ACTION,
       ScriptAction(agent), RUN_AGENT},
      {"script library", NOTE_CLASS_FILTER, "sh", "$ScriptLib", TYPE_TEXT, MarkingScript("Mark"), RUN_LIBRARY},
  };
  for (int32_t options : {0, int32_t{SEARCH_OPTION_COMPILE}}) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(std::string(shape.name) + (options ? ", compiled by the run" : ", not compiled by the run"));
      const auto add = [this](const Shape& s) {
        return AddCompiled(s.noteClass, s.flags, s.name, [&s](NOTEHANDLE note) { Append(note, s.item, s.type, s.value); });
      };
      const NOTEID id = add(shape);
      const NOTEID runner = shape.trial == RUN_LIBRARY
                                ? add({"user", NOTE_CLASS_FILTER, "f", "$AgentHScript", TYPE_TEXT,
                                       "Use \"" + std::string(shape.name) + "\"\nSub Initialize\n  Call Mark\nEnd Sub\n",
                                       RUN_AGENT})
                                : id;
      if (shape.trial != READ_CODE) {
        EXPECT_EQ(RunAgent(runner), kOldMark);
      }

      LoadNoteSet();
      m_run.options = options;
      Search("Old", "New", SEARCH_MODE_REPLACE_ALL, MATCH_CASE);
      EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN | SEARCH_SCOPE_NO_HEADER), 0u);
      EXPECT_EQ(m_run.replacedTotal, 2);
      EXPECT_EQ(m_run.errors, 0);
      for (const std::string& code : ObjectCode(id)) EXPECT_FALSE(HoldsName(code, "ScriptMarkOld"));
      EXPECT_EQ(ObjectCode(id).empty(), options == 0);

      CompileWhenWithoutCode(id);
      if (shape.trial == READ_CODE) {
        const std::vector<std::string> code = ObjectCode(id);
        ASSERT_EQ(code.size(), 1u);
        EXPECT_TRUE(HoldsName(code[0], "ScriptMarkNew"));
        EXPECT_FALSE(HoldsName(code[0], "ScriptMarkOld"));
      } else {
        EXPECT_EQ(RunAgent(runner), kNewMark);
      }
      for (NOTEID note : {id, runner}) NoteDelete(m_db, note, 0);
    }
  }
}

}  // namespace

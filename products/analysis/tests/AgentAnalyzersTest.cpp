// Agents and web services analysed from design notes made through the platform: both agent
// generations' edge cases and steps as tables, RivovScript, Java and simple-action code, run
// data from a real run, from the fixture call and from damaged objects, and schedules changed
// between two analyses of the same document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "QordFixture.h"
#include "RecordBuilder.h"
#include "WriterNote.h"
#include "design/itemvalues/ItemLSText.h"
#include "rivov/agent.h"
#include "rivov/attach.h"
#include "rivov/environment.h"
#include "rivov/script.h"
#include "rivov/test_controls.h"

namespace qord_test {
namespace {

using TextItems = std::map<std::string, Texts>;
using Numbers = std::map<std::string, double>;
// What List gives for an item the document lacks, so a table row can demand absence in the same
// way as a value.
const Texts kAbsent = {"<absent>"};

// $AssistInfo's fields as stored, the platform's length unless cut.
struct Schedule {
  // The tests fill these by position, so their order matters: {1, 1, 3, 0, 0, 3} is a scheduled
  // trigger, document code 1, a weekly interval and time2 of 3.
  uint16_t trigger = 0, documents = 0, intervalType = 0, interval = 0;
  // Times of day count hundredths of a second, so 360000 is one hour. For a weekly schedule time2
  // holds the weekday (2 is Monday, 3 Tuesday) and for a monthly one the day of the month.
  uint32_t time1 = 0, time2 = 0;
  uint8_t options = 0;
};
// The fields fill exactly 36 bytes, with the times at 10 and 14 and the options at 34. A length of
// 34 therefore cuts off the option byte and the one behind it.
std::string AssistInfo(const Schedule& s, size_t length = 36) {
  RecordBody body;
  body.Word(0).Word(s.trigger).Word(s.documents).Word(s.intervalType).Word(s.interval);
  std::string bytes = body.Dword(s.time1).Dword(s.time2).Zeros(16).Byte(s.options).Byte(0).AsText();
  bytes.resize(length, '\0');
  return bytes;
}

// Action records: simple actions, a formula, RivovScript (its source, or none), a Java program.
const std::string kDelete = ByteRecord(0x88, LongBytes(0));
// Like the delete action, this has a body of one zero long; the signature alone tells the two
// apart.
const std::string kMarkUnread = ByteRecord(0x8B, LongBytes(0));
// Takes the compiled formula, not its source. The length is a 16-bit word here, while a script's
// length takes 32 bits.
std::string FormulaAction(const std::string& formula) {
  return WordRecord(0xFF84, RecordBody().Dword(0).Word(static_cast<uint16_t>(formula.size())).Text(formula).AsText());
}
// An empty source still makes a valid record with length 0, which the tests use when the script is
// stored in $AgentHScript.
std::string ScriptAction(const std::string& source) {
  return WordRecord(0xFF85, RecordBody().Dword(0).Dword(static_cast<uint32_t>(source.size())).Text(source).AsText());
}
// The lengths come first and the texts follow in the same order: for "Main" they are 4 for the
// class, 4 for "bin/" and 11 for "Main.class" with its NUL. A change to one of the texts needs the
// matching length changed.
std::string JavaAction(const std::string& className) {
  const std::string files = className + ".class" + std::string(1, '\0');
  RecordBody body;
  body.Word(static_cast<uint16_t>(className.size())).Word(4).Word(static_cast<uint16_t>(files.size())).Word(0);
  return WordRecord(0xFF93, body.Word(0).Dword(0).Text(className).Text("bin/").Text(files).AsText());
}
// The records of $AssistAction behind the list's header, each padded to even length.
std::string Actions(const std::vector<std::string>& records) {
  std::string value = ByteRecord(0x81, "");
  // The padding byte stands outside the record: the length in its header was set before and does
  // not count it.
  for (const std::string& record : records) value += record + std::string(record.size() % 2, '\0');
  return value;
}

// Opens the script's module section; the source below starts with it on a line of its own.
const std::string kMarker = LSTEXT_SECTION_MARKER;
// Gives three sections, the module and two subs. Tidy stands last, so finding it in a document
// shows that the source was read beyond the first sub.
const std::string kScript = kMarker + "\nSub Initialize\nEnd Sub\nSub Tidy\nEnd Sub\n";

// What a design note holds: text lists (an empty list is an empty text), numbers, typed values.
struct Design {
  // Maps hold one value per name, which lets With replace a text. The typed values are a vector,
  // so they keep their order and a name may occur twice.
  TextItems texts = {};
  Numbers numbers = {};
  std::vector<std::tuple<std::string, uint16_t, std::string>> values = {};
};
// A newer-generation agent: its flags, schedule and action records.
Design Newer(const Schedule& schedule, const std::vector<std::string>& actions = {}, const std::string& flags = "f") {
  // $AssistInfo has to stay the first typed value: a test below removes it by erasing the first
  // element.
  return {{{"$TITLE", {"Tidy"}}, {"$Flags", {flags}}},
          {},
          {{"$AssistInfo", TYPE_ASSISTANT_INFO, AssistInfo(schedule)},
           {"$AssistAction", TYPE_ACTION, Actions(actions)}}};
}
// Works on a copy, so a shared design such as one made by Newer can be varied in each table row.
// An existing item is replaced, not extended.
Design With(Design design, const std::string& name, const Texts& texts) {
  design.texts[name] = texts;
  return design;
}

// Design notes are made in sourceDb_ and analysed into documents in analysisDb_. A test builds a
// Design, Make stores it, AnalyzeInto runs an element's analyzer on it, and the readers below look
// at the saved document by its note id.
class AgentAnalyzers : public ScriptAnalysisDatabase {
 protected:

  // A saved agent note (compiled first when asked), kept open; `extra` adds to it.
  NOTEHANDLE Make(const Design& design, bool compile = false, const std::function<void(NOTEHANDLE)>& extra = {}) {
    // Items are written first, then `extra` and the compiler run, and the note is saved last, so
    // whatever they add is stored with it and seen by a later Reopen.
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
    const uint16_t noteClass = NOTE_CLASS_FILTER;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    for (const auto& [name, values] : design.texts) {
      std::vector<CKRVString> list;
      for (const std::string& value : values) list.emplace_back(value.c_str());
      // An empty list must leave an item that is present but empty, because the analyzers are
      // tested on an empty $TITLE and an empty $Type, which differ from missing ones.
      if (values.empty()) {
        ItemSetText(note, name.c_str(), "", 0);
      } else {
        WriteTextListFromList(note, name.c_str(), list);
      }
    }
    for (const auto& [name, number] : design.numbers) ItemSetNumber(note, name.c_str(), number);
    // The bytes go in unchanged under the given type, so a test can also store values of a wrong
    // length.
    for (const auto& [name, type, bytes] : design.values)
      EXPECT_EQ(ItemAppend(note, 0, name.c_str(), static_cast<uint16_t>(name.size()), type, bytes.data(),
                           static_cast<uint32_t>(bytes.size())),
                NOERROR);
    if (extra) extra(note);
    // Compiling comes after the script items are in place, as it works on what the note holds at
    // that moment.
    if (compile) {
      EXPECT_EQ(NSFNoteLSCompile(sourceDb_, note, 0), NOERROR);
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    // The handle is kept in notes_, and the tests do not close it themselves.
    notes_.push_back(note);
    return note;
  }
  // Needed after run data has been written by note id: the handle from Make was opened earlier, so
  // the test opens the note anew to read the stored items.
  NOTEHANDLE Reopen(NOTEHANDLE design) {
    NOTEID id = 0;
    NoteHeaderGet(design, NOTE_FIELD_ID, &id);
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(sourceDb_, id, 0, &note), NOERROR);
    notes_.push_back(note);
    return note;
  }

  // A new element of the class below the root, with its document.
  template <class Element>
  Element* NewElement() {
    // The counter gives each element its own key below the root, so one test can create several of
    // the same class.
    return AddElement<Element>(root_.get(), ("Element" + std::to_string(++elements_)).c_str());
  }
  // Analyzes the design note into the element's document; the analyzer's status.
  KRVSTATUS AnalyzeInto(CQORDObject* element, NOTEHANDLE design) {
    // Opens the element's existing document instead of making one. A second call for the same
    // element thus writes over the first result, which the tests on changed schedules and damaged
    // run data depend on.
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(analysisDb_, element->GetNoteId(), 0, &note), NOERROR);
    const KRVSTATUS status = element->Analyze(note, design);
    // Saved whatever the status is, because the tests also read documents of analyses that stopped
    // early.
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return status;
  }
  template <class Element>
  NOTEID Analyze(const Design& design, KRVSTATUS* status = nullptr) {
    // A new element for each call, so results of different designs never share a document.
    Element* element = NewElement<Element>();
    const KRVSTATUS result = AnalyzeInto(element, Make(design));
    if (status) *status = result;
    return element->GetNoteId();
  }

  // Reading the document back: code as text, item instances, times.
  std::string Code(NOTEID id, const char* name) const { return CodeText(analysisDb_, id, name); }
  // Counts items of the same name, which shows whether a value was written as one item or as
  // several.
  size_t Instances(NOTEID id, const char* name) const {
    const auto items = Items(id);
    return std::count_if(items.begin(), items.end(), [name](const auto& item) { return item.name == name; });
  }
  // The value bytes of every instance, run together (section titles stand outside text runs).
  std::string Bytes(NOTEID id, const char* name) const {
    std::string bytes;
    for (const auto& item : Items(id))
      if (item.name == name) bytes.append(item.value.begin(), item.value.end());
    return bytes;
  }
  // The text is preset to "<absent>" and replaced only when the item can be read as a time. A
  // document that does not open gives another word, so the two failures can be told apart.
  std::string Time(NOTEID id, const char* name) const {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(analysisDb_, id, 0, &note) != NOERROR) return "<no document>";
    TIMEDATE time{};
    char text[80] = "<absent>";
    uint16_t length = 0;
    if (ItemGetTime(note, name, &time)) TimeToText(nullptr, nullptr, &time, text, sizeof text, &length);
    NoteClose(note);
    return text;
  }
  // The document's code, analysis kind and icon.
  void ExpectDocument(NOTEID id, const char* form, double kind, double icon) const {
    EXPECT_EQ(Text(id, "Form"), form);
    EXPECT_EQ(Number(id, "$QORDType"), kind);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), icon);
  }
  // Analyzes a complete element of the class: its status and its document's identity checked.
  template <class Element>
  NOTEID AnalyzeWhole(const Design& design) {
    KRVSTATUS status = 1;
    const NOTEID id = Analyze<Element>(design, &status);
    // The classes report success differently: a complete agent analysis returns 1, a web service's
    // 0. An agent that returns 0 has stopped early, as the test with a short $AssistInfo shows.
    if constexpr (std::is_same_v<Element, CQORDAgent>) {
      EXPECT_EQ(status, 1u);
      ExpectDocument(id, "CAGE00", 7, 31);
    } else {
      EXPECT_EQ(status, 0u);
      ExpectDocument(id, "CWSE00", 57, 105);
    }
    return id;
  }
  void ExpectItems(NOTEID id, const TextItems& texts, const Numbers& numbers = {}) const {
    // Whole lists are compared, so the order and number of values count, and kAbsent works as an
    // expected value.
    for (const auto& [name, expected] : texts) EXPECT_EQ(List(id, name.c_str()), expected) << name;
    for (const auto& [name, expected] : numbers) EXPECT_EQ(Number(id, name.c_str()), expected) << name;
  }

  // Counted up before use, so the first key ends in 1.
  int elements_ = 0;
};

TEST_F(AgentAnalyzers, AgentEdgeCases) {
  // Checked at once, since an empty compiled formula would make the formula rows below test
  // something else.
  const std::string all = CompiledFormula("@All");
  ASSERT_FALSE(all.empty());
  // Trigger 4 is the menu. Whether the agent counts as a menu entry or as hidden in the agent list
  // then depends on its title.
  const Schedule menu = {4, 1};
  // Hourly with an interval of 2, from 0 to 8640000 hundredths of a second, which is 24 hours; the
  // analyzer reports this span as AllDay.
  const Schedule allDay = {1, 1, 1, 2, 0, 8640000, 0x21};
  // Titles in brackets and empty ones give Agent_List, others Menu, and a second title becomes the
  // alias. Document code 1 turns the formula into a selection with SELECT in front; code 8, run
  // once, leaves it as it is. The rows for older agents carry neither $AssistInfo nor
  // $AssistAction.
  const struct {
    const char* label;
    Design design;
    TextItems texts;
    Numbers numbers = {};
    std::map<std::string, std::string> code = {};
  } cases[] = {
      {"menu trigger, title in brackets", With(Newer(menu), "$TITLE", {"(Tidy)"}), {{"fageType", {"Agent_List"}}}},
      {"menu trigger, another title", With(Newer(menu), "$TITLE", {"Tidy", "T"}),
       {{"fageType", {"Menu"}}, {"fageTitle", {"Tidy"}}, {"fageAlias", {"T"}}}},
      {"menu trigger, empty title", With(Newer(menu), "$TITLE", {}), {{"fageType", {"Agent_List"}}}},
      {"hourly from midnight to the day's end",
       Newer(allDay),
       {{"fageType", {"Schedule_Hourly"}}, {"fageOptions", {"AllDay", "Hidden", "Search"}}},
       {{"fageFrequency", 2}}},
      {"formula searching the database, as a selection", Newer(menu, {FormulaAction(all)}),
       {{"fccdType", {"Formula"}}, {"fageDocuments", {"Database"}}}, {}, {{"fccdFormula", "SELECT @All"}}},
      {"formula run once, no selection", Newer({4, 8}, {FormulaAction(all)}),
       {{"fccdType", {"Formula"}}, {"fageDocuments", {"Run_Once"}}}, {}, {{"fccdFormula", "@All"}}},
      {"older agent with an empty $Type", {{{"$Type", {}}, {"$Flags", {""}}}},
       {{"fageType", kAbsent}, {"fccdType", {"Formula"}}}, {{"fageFrequency", 0}}, {{"fccdFormula", ""}}},
      {"older agent's formulas, the first a selection",
       {{{"$Type", {"0"}}},
        {},
        {{"$Formula", TYPE_FORMULA, CompiledFormula("Subject")}, {"$Formula2", TYPE_FORMULA, CompiledFormula("Status")}}},
       {{"fspvFieldXRef", {"Subject", "Status"}}},
       {},
       {{"fccdFormula", "SELECT Subject"}, {"fccdFormula_2", "Status"}}},
      {"$READERS missing", Newer(menu), {{"fageReadersList", {"All readers and above"}}}},
      {"$READERS listed", With(Newer(menu), "$READERS", {"[Admin]", "Ann"}), {{"fageReadersList", {"[Admin]", "Ann"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const NOTEID id = AnalyzeWhole<CQORDAgent>(c.design);
    ExpectItems(id, c.texts, c.numbers);
    // Formulas are read with Code, apart from the other texts, because they are stored as code and
    // not as text lists.
    for (const auto& [name, expected] : c.code) EXPECT_EQ(Code(id, name.c_str()), expected) << name;
  }
}

// The list header and both actions must end up in one fccdAction item, not one item per record.
TEST_F(AgentAnalyzers, AHeaderAndTwoSimpleActionsAreOneDescription) {
  const NOTEID id = Analyze<CQORDAgent>(Newer({4, 1}, {kDelete, kMarkUnread}));
  EXPECT_EQ(List(id, "fccdType"), Texts{"Simple_Action"});
  EXPECT_EQ(Instances(id, "fccdAction"), 1u);
  // The raw bytes are searched because the action titles lie outside the text runs that a plain
  // text reading returns.
  const std::string text = Bytes(id, "fccdAction");
  EXPECT_NE(text.find("Delete document"), std::string::npos);
  EXPECT_NE(text.find("Mark document unread"), std::string::npos);

  const NOTEID single = Analyze<CQORDAgent>(Newer({4, 1}, {kDelete}));
  EXPECT_EQ(List(single, "fccdType"), Texts{"Simple_Action"});
  EXPECT_NE(Bytes(single, "fccdAction").find("Delete document"), std::string::npos);
  // Without any action there is no code type, yet the search word is still written: the two do not
  // depend on each other.
  const NOTEID none = Analyze<CQORDAgent>(Newer({4, 1}));
  EXPECT_EQ(List(none, "fccdType"), kAbsent);
  EXPECT_EQ(List(none, "fageSearch_2"), Texts{"Search"});
}

TEST_F(AgentAnalyzers, TheSearchIsDescribed) {
  Design design = Newer({4, 1}, {kDelete});
  // The word 7 is the length of "Archive"; a longer folder name needs it changed.
  const std::string byFolder = WordRecord(0xFF88, RecordBody().Dword(0).Word(7).Text("Archive").AsText());
  // The query list's header carries a zero long, whereas the header of the action list is empty.
  design.values.emplace_back("$AssistQuery", TYPE_QUERY, ByteRecord(0x81, LongBytes(0)) + byFolder);
  // Both classes describe the search under the same item names, so one loop can check them.
  for (const NOTEID id : {Analyze<CQORDAgent>(design), Analyze<CQORDWebService>(design)}) {
    EXPECT_EQ(List(id, "fageSearch_2"), Texts{"Search"});
    EXPECT_NE(Bytes(id, "fageSearch").find("Archive"), std::string::npos);
  }
}

// Each row drives one or two code choices through a whole analysis, so AnalyzeWhole also confirms
// form, kind, icon and status for it.
TEST_F(AgentAnalyzers, GenerationStepsGiveTheirWords) {
  // The first rows step the trigger and the document code together to save rows; 9 and 10 lie past
  // the known codes. A $Restricted of 2.7 is cut to "2". In older agents $Scan 3 means Selected
  // under $Type 0 but Run_Once under $Type 3, so the two must be read together. The $Scan of 1e300
  // checks that a number far beyond any integer code ends as Unknown.
  const struct {
    const char* label;
    Design design;
    TextItems texts;
    Numbers numbers = {};
  } cases[] = {
      {"no trigger", Newer({0, 0}), {{"fageType", {"None"}}, {"fageDocuments", {"None"}}}},
      {"new mail", Newer({2, 2}), {{"fageType", {"Mail"}}, {"fageDocuments", {"New"}}}},
      {"paste", Newer({3, 3}), {{"fageType", {"Paste"}}, {"fageDocuments", {"Modified"}}}},
      {"modify", Newer({5, 4}), {{"fageType", {"Modify"}}, {"fageDocuments", {"Selected"}}}},
      {"synchronous mail", Newer({6, 5}), {{"fageType", {"Synchronous new mail"}}, {"fageDocuments", {"View"}}}},
      {"server event", Newer({7, 6}), {{"fageType", {"Server Event"}}, {"fageDocuments", {"Unread"}}}},
      {"server start", Newer({8, 7}), {{"fageType", {"Server Start"}}, {"fageDocuments", {"Prompt"}}}},
      {"unknown codes", Newer({9, 10}), {{"fageType", {"Unknown"}}, {"fageDocuments", {"Unknown"}}}},
      {"combined", Newer({0, 9}), {{"fageDocuments", {"Combined"}}}},
      {"never", Newer({1, 1, 0}), {{"fageType", {"Schedule_Never"}}, {"fageStartTime", kAbsent}}},
      {"daily", Newer({1, 1, 2, 0, 360000}), {{"fageType", {"Schedule_Daily"}}, {"fageFrequency", kAbsent}}},
      {"weekly on Tuesday", Newer({1, 1, 3, 0, 0, 3}),
       {{"fageType", {"Schedule_Weekly"}}, {"fageWeekday", {"Tuesday"}}}},
      {"weekly on no day", Newer({1, 1, 3, 0, 0, 9}), {{"fageWeekday", {"Unknown"}}}},
      {"monthly", Newer({1, 1, 4, 0, 0, 15}), {{"fageType", {"Schedule_Months"}}}, {{"fageMonthDay", 15}}},
      {"interval type unknown", Newer({1, 1, 5}), {{"fageType", {"Schedule_Unknown"}}}},
      {"hourly, not all day", Newer({1, 1, 1, 4, 100, 8640000, 0x02}), {{"fageOptions", {"Not_Weekends"}}}},
      {"private, for web users", With(With(Newer({0, 0}, {}, "fVu"), "$FlagsExt", {"F"}), "$AssistFlags", {"ER"}),
       {{"fageShared", {"Private"}},
        {"fageWebUser", {"Yes"}},
        {"fageProfile", {"Yes"}},
        {"fageEnabled", {"Yes"}},
        {"fageRemoteDebug", {"Yes"}}}},
      {"shared, not for web users", Newer({0, 0}),
       {{"fageShared", {"Shared"}}, {"fageWebUser", {"No"}}, {"fageEnabled", {"No"}}, {"fageRestricted", {"0"}}}},
      {"restricted and described", {{{"$Comment", {"Cleans up"}}, {"$MachineName", {"Srv"}}}, {{"$Restricted", 2.7}}},
       {{"fageComment", {"Cleans up"}}, {"fageServer", {"Srv"}}, {"fageRestricted", {"2"}}}},
      {"older: menu", {{{"$Type", {"0"}}, {"$TITLE", {"Run"}}}}, {{"fageType", {"Menu"}}}},
      {"older: hidden menu", {{{"$Type", {"0"}}, {"$TITLE", {"(Run)"}}}}, {{"fageType", {"Agent_List"}}}},
      {"older: schedule of no period", {{{"$Type", {"1"}}}}, {{"fageType", {"Schedule_Unknown"}}}},
      {"older: hourly", {{{"$Type", {"1"}}, {"$Period", {"0"}}}}, {{"fageType", {"Schedule_Hourly"}}}},
      {"older: daily", {{{"$Type", {"1"}}, {"$Period", {"1"}}}}, {{"fageType", {"Schedule_Daily"}}}},
      {"older: weekly", {{{"$Type", {"1"}}, {"$Period", {"2"}}}}, {{"fageType", {"Schedule_Weekly"}}}},
      {"older: never", {{{"$Type", {"1"}}, {"$Period", {"3"}}}}, {{"fageType", {"Schedule_Never"}}}},
      {"older: other period", {{{"$Type", {"1"}}, {"$Period", {"4"}}}}, {{"fageType", {"Schedule_Unknown"}}}},
      {"older: mail, database, update", {{{"$Type", {"2"}}, {"$Scan", {"0"}}, {"$Operation", {"0"}}}},
       {{"fageType", {"Mail"}}, {"fageDocuments", {"Database"}}, {"fageOperation", {"Update"}}}},
      {"older: run once on selected", {{{"$Type", {"3"}}, {"$Scan", {"3"}}, {"$Operation", {"1"}}}},
       {{"fageType", {"Menu"}}, {"fageDocuments", {"Run_Once"}}, {"fageOperation", {"Select"}}}},
      {"older: selected", {{{"$Type", {"0"}}, {"$Scan", {"3"}}, {"$Operation", {"2"}}}},
       {{"fageDocuments", {"Selected"}}, {"fageOperation", {"New_Copy"}}}},
      {"older: unread", {{{"$Scan", {"1"}}, {"$Operation", {"7"}}}},
       {{"fageDocuments", {"Unread"}}, {"fageOperation", {"Unknown"}}}},
      {"older: view", {{{"$Scan", {"2"}}}}, {{"fageDocuments", {"View"}}}},
      {"older: mail documents", {{{"$Scan", {"4"}}}}, {{"fageDocuments", {"Mail"}}}},
      {"older: new", {{{"$Scan", {"5"}}}}, {{"fageDocuments", {"New"}}}},
      {"older: other codes", {{{"$Type", {"9"}}, {"$Scan", {"1e300"}}}},
       {{"fageType", {"Unknown"}}, {"fageDocuments", {"Unknown"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectItems(AnalyzeWhole<CQORDAgent>(c.design), c.texts, c.numbers);
  }
}

TEST_F(AgentAnalyzers, TimesOfDayAreTimeValues) {
  // 8 x 360000 is eight o'clock, and the extra 3000 hundredths on the end time are 30 seconds,
  // which shows that parts of a minute survive.
  const NOTEID id = Analyze<CQORDAgent>(Newer({1, 1, 1, 1, 8 * 360000, 17 * 360000 + 3000}));
  EXPECT_EQ(Time(id, "fageStartTime"), "08:00:00");
  EXPECT_EQ(Time(id, "fageEndTime"), "17:00:30");
  // A daily schedule has a start only, so an end time of 0 must not appear as midnight.
  const NOTEID daily = Analyze<CQORDAgent>(Newer({1, 1, 2, 0, 360000}));
  EXPECT_EQ(Time(daily, "fageStartTime"), "01:00:00");
  EXPECT_EQ(Time(daily, "fageEndTime"), "<absent>");
}

TEST_F(AgentAnalyzers, RivovScriptIsColouredAndChunked) {
  // The four rows cover both classes and both places for the source. A web service whose source is
  // in $AgentHScript gets its code but no type word.
  const struct {
    const char* label;
    bool webService;
    bool inItem;  // the source in $AgentHScript, the action record without one
    Texts types;
  } cases[] = {
      {"agent, source in the action", false, false, {"Script"}},
      {"agent, source in $AgentHScript", false, true, {"Script"}},
      {"web service, source in the action", true, false, {"Script"}},
      {"web service, source in $AgentHScript", true, true, kAbsent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The chunk list is shared between the cases; without clearing it, the comparison below would
    // also see the chunks of the previous case.
    WrittenChunks().clear();
    // When the source goes into the item, the action record stays but is empty, so the script can
    // only have come from $AgentHScript.
    Design design = Newer({4, 1}, {ScriptAction(c.inItem ? "" : kScript)});
    if (c.inItem) design.values.emplace_back("$AgentHScript", TYPE_TEXT, kScript);
    // The two classes are different types, so both arms are cast to their common base for the
    // conditional to compile.
    CQORDObject* element = c.webService ? static_cast<CQORDObject*>(NewElement<CQORDWebService>())
                                        : static_cast<CQORDObject*>(NewElement<CQORDAgent>());
    AnalyzeInto(element, Make(design, true));
    const NOTEID id = element->GetNoteId();
    EXPECT_EQ(List(id, "fccdType"), c.types);
    EXPECT_NE(Code(id, "fccdScript").find("Sub Tidy"), std::string::npos);
    // The chunks must come in source order. The extra brackets keep the commas of the braced list
    // from being taken as macro arguments.
    EXPECT_EQ(WrittenChunks(), (Texts{"(module) 1", "Initialize 1", "Tidy 2"}));
  }
}

TEST_F(AgentAnalyzers, JavaAgentsListTheirFilesAndClasses) {
  // Names equal but for case stay two files, in exact order after the case-blind one.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Util.java", "class Util {}"}, {"Main.java", "class Main {}"}, {"util.java", "class util {}"}};
  // The folder must be on a file system that tells case apart, or util.java would overwrite
  // Util.java.
  const std::string folder = dataDir_.File("java.d");
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  std::string names;
  for (const auto& [file, text] : files) {
    std::ofstream(folder + "/" + file, std::ios::binary) << text;
    // Each -C enters the folder for one file, so the archive stores the bare name without a path.
    names += " -C '" + folder + "' '" + file + "'";
  }
  const std::string jar = dataDir_.File("java.jar");
  // Needs the jar tool on the machine. The M option leaves out the manifest, so the archive holds
  // just the three sources.
  ASSERT_EQ(std::system(("jar cfM '" + jar + "'" + names).c_str()), 0);
  // Handed to Make as `extra`, so the file is attached before the note is saved.
  const auto attach = [&jar](NOTEHANDLE note) {
    EXPECT_EQ(NoteAttachFile(note, ATTACH_ITEM_NAME, 5, jar.c_str(), "%%source%%.jar", 0), NOERROR);
  };

  CQORDAgent* stored = NewElement<CQORDAgent>();
  // The "j" in the flags is what makes the analyzer read the attached archive; the second half of
  // the test differs in that alone.
  AnalyzeInto(stored, Make(Newer({4, 1}, {JavaAction("Main")}, "fj"), false, attach));
  const NOTEID id = stored->GetNoteId();
  EXPECT_EQ(List(id, "fccdType"), Texts{"Java"});
  EXPECT_EQ(List(id, "fccdJavaClassName"), Texts{"Main"});
  EXPECT_EQ(List(id, "fccdJavaFiles"), Texts{"Main.class"});
  const std::string code = Code(id, "fccdJava");
  // The archive was filled as Util, Main, util, so the expected order Main, Util, util has to come
  // from sorting: Main leads whatever the case, and "U" sorts before "u" when compared exactly.
  const size_t main = code.find("class Main"), upper = code.find("class Util"), lower = code.find("class util");
  // One check is enough for all three: npos is the largest size_t, so once this position is real,
  // the two comparisons fail if either of the others was not found.
  ASSERT_NE(lower, std::string::npos) << code;
  EXPECT_LT(main, upper);
  EXPECT_LT(upper, lower);
  // The agent gets a single child that groups the classes, with one element below it for each
  // class found.
  ASSERT_EQ(stored->GetChildCount(), 1u);
  EXPECT_EQ(std::string(stored->GetChildren().front()->GetKey().GetText()), "Classes");
  EXPECT_EQ(stored->GetChildren().front()->GetChildCount(), 3u);

  // Without "j" the archive is not read.
  CQORDAgent* plain = NewElement<CQORDAgent>();
  AnalyzeInto(plain, Make(Newer({4, 1}, {JavaAction("Main")}), false, attach));
  EXPECT_EQ(Code(plain->GetNoteId(), "fccdJava"), "<missing>");
  EXPECT_EQ(plain->GetChildCount(), 0u);
}

TEST_F(AgentAnalyzers, AssistInfoNotLoadedStopsAfterTheIdentity) {
  Design missing = Newer({4, 1}, {kDelete});
  // Removes $AssistInfo, which Newer puts first; the action list stays.
  missing.values.erase(missing.values.begin());
  // Built on the design without the item, so the short value is the only $AssistInfo in it.
  Design cut = missing;
  cut.values.emplace_back("$AssistInfo", TYPE_ASSISTANT_INFO, AssistInfo({4, 1}, 34));
  // A value of the wrong length ends the analysis with status 0, while a missing item passes its
  // error on. For an agent that 0 differs from the 1 of a complete analysis.
  const struct {
    const char* label;
    Design design;
    KRVSTATUS agentStatus, serviceStatus;
  } cases[] = {{"wrong length", cut, 0, 0}, {"missing", missing, STATUS_ITEM_NOT_FOUND, STATUS_ITEM_NOT_FOUND}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    KRVSTATUS status = 1;
    const NOTEID agent = Analyze<CQORDAgent>(c.design, &status);
    EXPECT_EQ(status, c.agentStatus);
    // Title, run flag and restriction are written before $AssistInfo is needed and so remain;
    // type, code type and search come later and must be missing, even though the note has an
    // action.
    ExpectItems(agent, {{"fageTitle", {"Tidy"}}, {"fageHasBeenRun", {"0"}}, {"fageRestricted", {"0"}},
                        {"fageType", kAbsent}, {"fccdType", kAbsent}, {"fageSearch_2", kAbsent}});
    const NOTEID service = Analyze<CQORDWebService>(c.design, &status);
    EXPECT_EQ(status, c.serviceStatus);
    ExpectItems(service, {{"fwseTitle", {"Tidy"}}, {"fageType", kAbsent}, {"fccdType", kAbsent}});
  }
}

// Run data: the object $AssistRunInfo names, rewritten or re-pointed by the tests.
class AgentRunData : public AgentAnalyzers {
 protected:
  NOTEID IdOf(NOTEHANDLE note) const {
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    return id;
  }
  // The run-data object's bytes.
  std::string RunObject(NOTEHANDLE note) const {
    // Eight bytes are the least that can hold the four-byte object id read at offset 4. Without
    // such an item the result is empty, which the caller's size check then catches.
    for (const auto& item : rivov::testkit::DumpItems(note))
      if (item.name == FIELD_ASSIST_RUN_INFO && item.value.size() >= 8) {
        const std::string value(item.value.begin(), item.value.end());
        DHANDLE block = NULLHANDLE;
        EXPECT_EQ(DbObjectRead(sourceDb_, GetLong(value, 4), 0, OBJECT_READ_ALL, &block), NOERROR);
        // Copied by size, as the object contains NUL bytes, and before the block is unlocked and
        // freed.
        std::string bytes(static_cast<const char*>(MemLock(block)), MemSize(block));
        MemUnlock(block);
        MemFree(block);
        return bytes;
      }
    return {};
  }
  // Points the agent's $AssistRunInfo at a new object of `bytes` (object type `type`).
  void PointAt(NOTEHANDLE note, const std::string& bytes, uint16_t type = AGENT_RUN_OBJECT_TYPE) {
    // A failed ASSERT leaves only this function, not the test that called it.
    uint32_t object = 0;
    ASSERT_EQ(DbObjectCreate(sourceDb_, bytes.data(), static_cast<uint32_t>(bytes.size()), &object), NOERROR);
    // The old descriptor goes first, or the note would hold two items of this name. The lengths
    // are sizeof less one, to leave out the literal's NUL.
    ItemDelete(note, FIELD_ASSIST_RUN_INFO, sizeof FIELD_ASSIST_RUN_INFO - 1);
    const std::string descriptor = WordBytes(type) + LongBytes(object);
    ASSERT_EQ(ItemAppend(note, 0, FIELD_ASSIST_RUN_INFO, sizeof FIELD_ASSIST_RUN_INFO - 1, TYPE_OBJECT,
                         descriptor.data(), static_cast<uint32_t>(descriptor.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
  }
  std::string DbIdText() const {
    DBID id{};
    DbIdGet(sourceDb_, &id);
    char text[17];
    // The high half is printed first, each half as eight hex digits, so 16 characters and the NUL
    // fill the buffer. The analyzer is expected to show the place of the last run in this form.
    std::snprintf(text, sizeof text, "%.8X%.8X", id.Innards[1], id.Innards[0]);
    return text;
  }
};

TEST_F(AgentRunData, AnAgentRunByThePlatformShowsItsRun) {
  // Compiled, because the platform is going to run it.
  NOTEHANDLE design = Make(Newer({4, 1}, {ScriptAction(kScript)}), true);
  ASSERT_EQ(AgentRun(sourceDb_, IdOf(design), 0), NOERROR);
  CQORDAgent* agent = NewElement<CQORDAgent>();
  // The run stored its data through the note id, so the analysis gets a newly opened handle.
  EXPECT_EQ(AnalyzeInto(agent, Reopen(design)), 1u);
  const NOTEID id = agent->GetNoteId();
  ExpectItems(id, {{"fageHasBeenRun", {"1"}}, {"fageLastRunOn", {DbIdText()}}},
              {{"fageDocumentsProcessed", 0}, {"fageExitCode", 0}});
  // The times depend on the clock, so only their presence is checked.
  EXPECT_NE(Time(id, "fageLastRun"), "<absent>");
  EXPECT_NE(Time(id, "fageLastModTime"), "<absent>");
  EXPECT_NE(Text(id, "fageLog").find("Done running agent 'Tidy' (exit code 0)"), std::string::npos)
      << Text(id, "fageLog");

  // The same agent without a run: the flag is "0" and no item of a run may appear.
  const NOTEID never = Analyze<CQORDAgent>(Newer({4, 1}, {ScriptAction(kScript)}));
  ExpectItems(never, {{"fageHasBeenRun", {"0"}}, {"fageLog", kAbsent}, {"fageLastRunOn", kAbsent}});
}

TEST_F(AgentRunData, RunDataOfTheFixtureCallIsShownAsWritten) {
  NOTEHANDLE design = Make(Newer({4, 1}, {kDelete}));
  AGENT_RUN_INFO info{};
  info.DocumentsProcessed = 12;
  // The two halves differ clearly, so swapping them would show: high before low gives
  // ABCDEF1200000001.
  info.LocationLow = 0x1;
  info.LocationHigh = 0xABCDEF12;
  // Negative on purpose, to see that the code is read as a signed number.
  info.ExitCode = -3;
  TimeNow(&info.LastRun);
  ASSERT_EQ(RivovTestWriteAgentRunData(sourceDb_, IdOf(design), &info, "line one\nline two"), NOERROR);
  CQORDAgent* agent = NewElement<CQORDAgent>();
  AnalyzeInto(agent, Reopen(design));
  ExpectItems(agent->GetNoteId(), {{"fageHasBeenRun", {"1"}}, {"fageLastRunOn", {"ABCDEF1200000001"}}},
              {{"fageDocumentsProcessed", 12}, {"fageExitCode", -3}});
  // The line break inside the log must come back as it was written.
  EXPECT_EQ(Text(agent->GetNoteId(), "fageLog"), "line one\nline two");
}

TEST_F(AgentRunData, DamagedRunDataShowsNoRun) {
  NOTEHANDLE design = Make(Newer({4, 1}, {kDelete}));
  ASSERT_EQ(RivovTestWriteAgentRunData(sourceDb_, IdOf(design), nullptr, "log"), NOERROR);
  NOTEHANDLE written = Reopen(design);
  const std::string object = RunObject(written);
  // 48 bytes of header and table (8 + 5 entries x 8), 48 of run information, 4 for "log" with its
  // NUL and 16 for a further part, 116 in all. The offsets used below hold only for this layout.
  ASSERT_EQ(object.size(), 48u + 48 + 4 + 16);
  // The entry table: lengths at 8 + 8 x entry; the parts from 48 on.
  const auto entry = [](std::string bytes, int index, uint32_t length) {
    // `bytes` is a copy, so each case starts from the sound object. The length is split into two
    // words: 0x10000 puts 0 in the low one and 1 in the high one.
    PutWord(bytes, 8 + 8 * index, static_cast<uint16_t>(length));
    PutWord(bytes, 10 + 8 * index, static_cast<uint16_t>(length >> 16));
    return bytes;
  };
  std::string fourEntries = object;
  // The word at offset 4 is the number of entries, five in the object as written.
  PutWord(fourEntries, 4, 4);
  // The log's NUL left out and the object ending with the log.
  const std::string unterminated = entry(entry(object, 2, 3), 4, 0).substr(0, 48 + 48 + 3);
  // Each row spoils one thing, and each must hide the whole run: an empty log, for example, also
  // resets the run flag, although the run information itself is intact. The last row keeps the
  // bytes and changes only the object type.
  const struct {
    const char* label;
    std::string bytes;
    uint16_t type = AGENT_RUN_OBJECT_TYPE;
  } cases[] = {
      {"four entries", fourEntries},
      {"run information empty", entry(object, 0, 0)},
      {"run information short", entry(object, 0, 40)},
      {"log empty", entry(object, 2, 0)},
      {"log without its NUL", unterminated},
      {"an entry past the object", entry(object, 2, 0x10000)},
      {"header cut", object.substr(0, 20)},
      {"not a run-data object", object, 7},
  };
  CQORDAgent* agent = NewElement<CQORDAgent>();
  // The undamaged object is analysed first and must show a run, so that a "0" in the loop is due
  // to the damage.
  ASSERT_EQ(AnalyzeInto(agent, written), 1u);
  ASSERT_EQ(Text(agent->GetNoteId(), "fageHasBeenRun"), "1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PointAt(written, c.bytes, c.type);
    // The same element is analysed again each time, so this also shows that items of the earlier
    // run are removed. The status stays 1: unusable run data does not stop the analysis.
    EXPECT_EQ(AnalyzeInto(agent, written), 1u);
    ExpectItems(agent->GetNoteId(), {{"fageHasBeenRun", {"0"}}, {"fageLog", kAbsent}, {"fageLastRunOn", kAbsent}});
  }
}

TEST_F(AgentAnalyzers, WebServiceEdgeCases) {
  Design service = Newer({4, 1}, {kDelete});
  // insert leaves names that are already there alone, so $TITLE and $Flags keep the values from
  // Newer.
  service.texts.insert({{"$WebServiceFlags", {"VOS"}},
                        {"$WSPortType", {"Port"}},
                        {"$WSEltName", {"Element"}},
                        {"$Comment", {"(note)"}},
                        {"$AssistFlags", {"E"}},
                        {"$OnBehalfOf", {"Ann"}}});
  Design hidden = With(Newer({4, 1}), "$TITLE", {"(Tidy)"});
  // Web services use "fwse" names for their own settings but share the "fage" names for
  // restriction, trigger, schedule and search. Trigger 6 is Unknown here though an agent has a
  // word for it, and the span from 0 to 8640000 gives no AllDay option.
  const struct {
    const char* label;
    Design design;
    TextItems texts;
    Numbers numbers = {};
  } cases[] = {
      {"settings, menu word from the title",
       service,
       {{"fwseWSOptions", {"SoapDefault", "SoapOperation", "isValid"}},
        {"fwseTitle", {"Tidy"}},
        {"fwseWSPortType", {"Port"}},
        {"fwseWSEltName", {"Element"}},
        {"fwseComment", {"(note)"}},
        {"fwseShared", {"Shared"}},
        {"fwseWebUser", {"No"}},
        {"fwseEnabled", {"Yes"}},
        {"fwseRemoteDebug", {"No"}},
        {"fwseRunOnBehalfOf", {"Ann"}},
        {"fageRestricted", {"0"}},
        {"fageType", {"Menu"}},
        {"fccdType", {"Simple_Action"}},
        {"fageSearch_2", {"Search"}}}},
      {"hidden title", hidden, {{"fageType", {"Agent_List"}}}},
      {"trigger 6", Newer({6, 1}), {{"fageType", {"Unknown"}}}},
      {"hourly, never all day", Newer({1, 1, 1, 3, 0, 8640000}),
       {{"fageType", {"Schedule_Hourly"}}, {"fageOptions", kAbsent}}, {{"fageFrequency", 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectItems(AnalyzeWhole<CQORDWebService>(c.design), c.texts, c.numbers);
  }
  // Checked outside the table because the rows compare texts and numbers only, and these items are
  // time values.
  const NOTEID hourly = Analyze<CQORDWebService>(Newer({1, 1, 1, 3, 8 * 360000, 9 * 360000}));
  EXPECT_EQ(Time(hourly, "fageStartTime"), "08:00:00");
  EXPECT_EQ(Time(hourly, "fageEndTime"), "09:00:00");
}

TEST_F(AgentAnalyzers, AChangedScheduleLeavesNoItemOfTheEarlierOne) {
  // time2 of 2 is Monday. The formula action gives the first document a code type and a formula,
  // which the second design lacks.
  const Design weekly = Newer({1, 1, 3, 0, 0, 2}, {FormulaAction(CompiledFormula("@All"))});
  const Design daily = Newer({1, 1, 2, 0, 360000});
  for (bool webService : {false, true}) {
    SCOPED_TRACE(webService ? "web service" : "agent");
    // Both arms are cast to the base class so that one pointer serves either kind of element.
    CQORDObject* element = webService ? static_cast<CQORDObject*>(NewElement<CQORDWebService>())
                                      : static_cast<CQORDObject*>(NewElement<CQORDAgent>());
    AnalyzeInto(element, Make(weekly));
    // Asserted before the second analysis: the later absence proves something only if the weekday
    // was really there.
    ASSERT_EQ(List(element->GetNoteId(), "fageWeekday"), Texts{"Monday"});
    // Another design note, but the same element and so the same document; items that a daily
    // schedule does not write would stay unless the analyzer removes them.
    AnalyzeInto(element, Make(daily));
    ExpectItems(element->GetNoteId(), {{"fageType", {"Schedule_Daily"}},
                                       {"fageWeekday", kAbsent},
                                       {"fccdType", kAbsent},
                                       {"fageEndTime", kAbsent}});
    // "<missing>" is what Code gives for an item that is not in the document.
    EXPECT_EQ(Code(element->GetNoteId(), "fccdFormula"), "<missing>");
  }
}

}  // namespace
}  // namespace qord_test

// Elements with action bars for the library manager's tests: the action bar with its share
// counter, action records followed by a record of their own, RivovScript sources of script
// actions, and the items read back.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "HolbFixture.h"
#include "RecordBuilder.h"
#include "engine/actions/ActionBarItem.h"

struct TestAction {
  std::string title;
  uint32_t flags = 0;
  uint32_t shareId = 0;
  bool script = false;
};

class ActionFixture : public HolbFixture {
 protected:
  // Which action-bar items an element gets.
  enum : int { WITH_ACTIONS = 1, WITH_V5 = 2, WITH_BOTH = 3 };
  static constexpr uint32_t SHARED = 0x10000;
  static constexpr char SHARED_ACTIONS_FLAGS[] = "34yQC";

  static std::string ActionBarRecord(uint32_t counter) {
    std::string body(26, '\0');
    body.replace(14, 4, LongBytes(counter));
    return ByteRecord(189, body);
  }
  // `damaged` states a title longer than the record holds.
  static std::string ActionRecord(const TestAction& action, bool damaged = false) {
    std::string bytes(22, '\0');
    PutWord(bytes, 0, 0xFFBE);
    PutWord(bytes, 6, action.script ? 2 : 1);
    bytes.replace(10, 4, LongBytes(action.flags));
    PutWord(bytes, 14, static_cast<uint16_t>(damaged ? 900 : action.title.size()));
    bytes.replace(18, 4, LongBytes(action.shareId));
    bytes += action.title;
    if (action.title.size() % 2) bytes += '\0';
    bytes += "@Command([FileSave])";
    bytes.replace(2, 4, LongBytes(static_cast<uint32_t>(bytes.size())));
    return bytes;
  }
  static std::string Script(const std::string& title) { return "Sub Initialize\n  Print \"" + title + "\"\nEnd Sub\n"; }

  static void AppendItem(NOTEHANDLE note, const char* name, uint32_t counter, const std::vector<TestAction>& actions,
                         bool damaged) {
    std::string value = ActionBarRecord(counter);
    for (const TestAction& action : actions) {
      value += ActionRecord(action, damaged);
      value += ByteRecord(0xD7, "cc");
    }
    ASSERT_EQ(ItemAppend(note, ITEM_SIGN, name, static_cast<uint16_t>(strlen(name)), TYPE_ACTION, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
  }

  // A form (or, with the flags, the shared-actions element) with its action bar; the V5 item
  // damaged on request. Script sources are left uncompiled.
  static NOTEID AddActionElement(DBHANDLE db, const std::string& title, const std::vector<TestAction>& actions,
                                 int items = WITH_BOTH, const char* flags = "", uint32_t counter = 0,
                                 bool damagedV5 = false) {
    const NOTEID id = AddNote(db, NOTE_CLASS_FORM, title, {{"$Flags", flags}});
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    if (items & WITH_ACTIONS) AppendItem(note, ACTION_BAR_ITEM, counter, actions, false);
    if (items & WITH_V5) AppendItem(note, ACTION_BAR_ITEM_V5, counter, actions, damagedV5);
    for (size_t at = 0; at < actions.size(); ++at)
      if (actions[at].script) {
        const std::string name = "$$ACTSRC_" + std::to_string(at), script = Script(actions[at].title);
        EXPECT_EQ(ItemAppend(note, 0, name.c_str(), static_cast<uint16_t>(name.size()), TYPE_TEXT, script.data(),
                             static_cast<uint32_t>(script.size())),
                  NOERROR);
      }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return id;
  }

  // The actions of an item as "title" or "title/S<share id>" for a shared one; "<none>"
  // when the note lacks the item.
  static std::vector<std::string> Actions(DBHANDLE db, NOTEID id, const char* item) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) return {"<no note>"};
    CActionBarItem read;
    std::vector<std::string> actions;
    if (read.Read(note, item) != NOERROR) actions.push_back("<none>");
    for (size_t at = 0; at < read.GetActionCount(); ++at) {
      ActionFields fields;
      if (read.GetAction(at, &fields) != NOERROR) {
        actions.push_back("<damaged>");
        continue;
      }
      std::string text = fields.title.GetText();
      if (fields.flags & SHARED) text += "/S" + std::to_string(fields.shareId);
      actions.push_back(text);
    }
    NoteClose(note);
    return actions;
  }

  // Each script action's source names its own title, and its object code is there.
  static void ExpectScriptsFollow(DBHANDLE db, NOTEID id, const std::vector<std::string>& scripted) {
    std::vector<std::string> titles = Actions(db, id, ACTION_BAR_ITEM);
    for (std::string& title : titles) title = title.substr(0, title.find("/S"));
    for (size_t at = 0; at < titles.size(); ++at) {
      const std::string source = Text(db, id, ("$$ACTSRC_" + std::to_string(at)).c_str());
      const std::string object = "$SCRIPTOBJ_" + std::to_string(at);
      const bool isScript = std::find(scripted.begin(), scripted.end(), titles[at]) != scripted.end();
      SCOPED_TRACE(titles[at]);
      if (!isScript) {
        EXPECT_EQ(source, "<none>");
        continue;
      }
      EXPECT_EQ(source, Script(titles[at]));
      EXPECT_TRUE(HasItem(db, id, object.c_str()));
    }
  }

  static bool HasItem(DBHANDLE db, NOTEID id, const char* item) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) return false;
    const bool has = ItemInfo(note, item, static_cast<uint16_t>(strlen(item)), nullptr, nullptr, nullptr, nullptr) ==
                     NOERROR;
    NoteClose(note);
    return has;
  }
};

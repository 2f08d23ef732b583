// The Designer plug-in's natives as the plug-in calls them, on the fake Java environment
// with the hook loaded: the native state and the managed answer, element status and watch
// answers, check in, out and undo of one and several elements through the plug-in's
// comment dialog, and the comment dialog's record and validation.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HookFixture.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/CommentRequest.h"
#include "fake_jvm.h"
#include "libloaderapi.h"

namespace {

using win::jni::FakeJvm;

// Looks up the JNI exports of ndbnolva.dll by name and calls them on a fake JVM, as the Java
// plug-in would. A test makes elements through the hook fixture, gives the Java object a database
// path, runs natives on note ids, and then reads the object's fields or the notes' items. The
// natives also call back into Java: the message box and the comment dialog are lambdas that record
// what they were shown. Native state hangs on the object's "state" field, so tests that change the
// configuration release it and prepare again before asking anew.
constexpr char NOLVA[] = "Java_com_korvane_designer_nolva_Nolva_";
// JNI builds an export's name from Java_, the package and class with underscores for dots, and the
// method, so adding "validate" gives the export for CommentDialogInfo.validate.
constexpr char INFO[] = "Java_com_korvane_designer_nolva_dialogs_CommentDialogInfo_";

// The cast takes the caller's signature on trust, so Proc must match the native's declaration in
// Java. EXPECT does not stop the test: a name that is not exported is reported, and null is still
// returned to the caller.
template <typename Proc>
Proc Native(const char* prefix, const char* name) {
  // A static in a template exists once per Proc type, so each signature loads the library once;
  // Windows hands back the same module and counts the references.
  static HMODULE module = LoadLibraryW(u"ndbnolva.dll");
  auto proc = reinterpret_cast<Proc>(GetProcAddress(module, (std::string(prefix) + name).c_str()));
  EXPECT_NE(proc, nullptr) << name;
  return proc;
}

using ObjectProc = void (*)(JNIEnv*, jobject);
using QuestionProc = jboolean (*)(JNIEnv*, jobject);
using StatusProc = void (*)(JNIEnv*, jobject, jint, jobject);
using WatchedProc = jboolean (*)(JNIEnv*, jobject, jint, jobject);
using IdsProc = void (*)(JNIEnv*, jobject, jintArray);

class NolvaNatives : public HookFixture {
 protected:
  // The order matters: the hook starts first, and initIDs runs before the first object is made, as
  // it would when a JVM loads the class. names.nsf just has to exist, so its handle is closed at
  // once.
  void SetUp() override {
    Start(KIT_TYPE_CLIENT);
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
    jclass nolva = m_jvm.DefineClass("com/korvane/designer/nolva/Nolva");
    Native<void (*)(JNIEnv*, jclass)>(NOLVA, "initIDs")(env(), nolva);  // as the class loads
    m_nolva = m_jvm.NewInstance(nolva);
    m_statusClass = m_jvm.DefineClass("com/korvane/designer/nolva/NolvaStatus");
    m_infoClass = m_jvm.DefineClass("com/korvane/designer/nolva/dialogs/CommentDialogInfo");
    jclass util = m_jvm.DefineClass("com/korvane/designer/common/KorvaneUtil");
    // Stands in for the plug-in's message box: keeps the text for the tests to compare and answers
    // Yes to whatever is asked. The name and descriptor have to be the ones the native code looks
    // up.
    m_jvm.DefineMethod(util, "openGenericMessageBox", "(Ljava/lang/String;II)I",
                       [this](FakeJvm& jvm, jobject, const std::vector<jvalue>& args) {
                         m_boxes.push_back(jvm.StringValue(args[0].l));
                         return jvalue{.i = HUI_RESULT_YES};
                       });
  }
  // The plug-in's comment dialog: records the subtitle, runs `inside` when set, and answers
  // with `comment` (none: cancel).
  void AnswerDialogs(const char* comment, std::function<void()> inside = nullptr) {
    // A test that skips this call leaves the dialogs class undefined, which is a case of its own
    // below. The lambda keeps the comment pointer, not a copy, so pass a literal or a text that
    // outlives the dialogs.
    jclass dialogs = m_jvm.DefineClass("com/korvane/designer/nolva/dialogs/NolvaDialogs");
    m_jvm.DefineMethod(dialogs, "runCommentDialog", "(J)Z",
                       [this, comment, inside](FakeJvm& jvm, jobject, const std::vector<jvalue>& args) {
                         // The native side passes the address of its record as a Java long;
                         // wrapping it in an info object lets the dialog natives find the record
                         // again.
                         jobject info = Info(args[0].j);
                         m_titles.push_back(jvm.StringValue(
                             Native<jstring (*)(JNIEnv*, jobject)>(INFO, "getSubTitle")(jvm.env(), info)));
                         // Runs while the native operation is still waiting for the dialog's
                         // answer, and before the comment is set.
                         if (inside) inside();
                         if (comment)
                           Native<void (*)(JNIEnv*, jobject, jstring)>(INFO, "setComment")(
                               jvm.env(), info, jvm.NewString(std::u16string(comment, comment + strlen(comment))));
                         return jvalue{.z = static_cast<jboolean>(comment != nullptr)};
                       });
  }
  // Stores the record's address without taking ownership, so the record must outlive each use of
  // the returned object.
  jobject Info(jlong record) {
    jobject info = m_jvm.NewInstance(m_infoClass);
    m_jvm.SetField(info, "nativeInfo", jvalue{.j = record});
    return info;
  }
  void Prepare(const char16_t* path) {
    Native<void (*)(JNIEnv*, jobject, jstring, jstring)>(NOLVA, "prepareNative")(env(), m_nolva, m_jvm.NewString(u""),
                                                                                 m_jvm.NewString(path));
  }
  bool Managed() { return Native<QuestionProc>(NOLVA, "isManaged")(env(), m_nolva); }
  void Release() { Native<ObjectProc>(NOLVA, "releaseNative")(env(), m_nolva); }
  // The state starts at -1, which no real answer uses, so a native that fills nothing can be told
  // from one that answers 0, not checked out.
  jobject Status(NOTEID id) {
    jobject status = m_jvm.NewInstance(m_statusClass);
    m_jvm.SetField(status, "state", jvalue{.i = -1});
    Native<StatusProc>(NOLVA, "getNoteStatusInternal")(env(), m_nolva, static_cast<jint>(id), status);
    return status;
  }
  void Run(const char* operation, const std::vector<NOTEID>& ids) {
    std::vector<jint> values(ids.begin(), ids.end());
    Native<IdsProc>(NOLVA, operation)(env(), m_nolva, m_jvm.NewIntArray(values));
  }
  // A null field reads as "<null>", so it cannot pass for an empty text. The characters are
  // narrowed one by one, which suits the ASCII texts used here.
  std::string StringField(jobject object, const char* name) {
    jobject value = m_jvm.Field(object, name).l;
    if (!value) return "<null>";
    const std::u16string text = m_jvm.StringValue(value);
    return std::string(text.begin(), text.end());
  }
  // Reads the item from the note itself, while Status asks the loaded element set; comparing both
  // shows whether the set kept up.
  std::string Owner(NOTEID id) { return Text(id, CHECK_OUT_OWNER_ITEM); }
  JNIEnv* env() { return m_jvm.env(); }

  FakeJvm m_jvm;
  jobject m_nolva = nullptr;
  jclass m_statusClass = nullptr;
  jclass m_infoClass = nullptr;
  std::vector<std::u16string> m_boxes;
  std::vector<std::u16string> m_titles;
};

TEST_F(NolvaNatives, StateManagedAnswerAndRelease) {
  // A fresh object: the state is made, the database not managed.
  EXPECT_FALSE(Managed());
  // Asking the question was enough to create the native state, although no path has been prepared.
  EXPECT_NE(m_jvm.Field(m_nolva, "state").j, 0);

  DbClose(rivov::testkit::CreateDatabase("plain.nsf"));
  struct Case {
    const char16_t* path;
    FixtureItems config;
    bool managed;
  } cases[] = {
      {u"orders.nsf", {}, true},
      {u"plain.nsf", {}, false},  // no configuration document
      {u"missing.nsf", {}, false},
      {u"orders.nsf", {{NOLVA_ITEM_ACTIVE, std::string("No")}}, false},
  };
  // The first and last rows name the same database and differ in the configuration alone, so the
  // active item set to "No" is what makes the answer false.
  for (const Case& c : cases) {
    Configure(Configuration(c.config));
    // Drops the state built under the previous row, so that the next prepare starts from the
    // configuration just written.
    Release();
    Prepare(c.path);
    EXPECT_EQ(Managed(), c.managed) << std::string(c.path, c.path + 11);
  }
  // Refreshing reloads the element set of a managed database.
  Configure(Configuration({{NOLVA_ITEM_ACTIVE, std::string("Yes")}}));
  Release();
  Prepare(u"orders.nsf");
  // Made after the set was loaded, so its status stays at -1 until refreshState reads the elements
  // again and gives 0.
  const NOTEID added = Unheld("Added");
  EXPECT_EQ(m_jvm.Field(Status(added), "state").i, -1);
  Native<ObjectProc>(NOLVA, "refreshState")(env(), m_nolva);
  EXPECT_TRUE(Managed());
  EXPECT_EQ(m_jvm.Field(Status(added), "state").i, 0);

  Release();
  EXPECT_EQ(m_jvm.Field(m_nolva, "state").j, 0);
  Release();  // nothing the second time
  EXPECT_EQ(m_jvm.Field(m_nolva, "state").j, 0);
}

TEST_F(NolvaNatives, StatusObjectsForEachState) {
  const NOTEID free = Unheld("Free");
  const NOTEID mine = CheckedOut(Unheld("Mine"), "working");
  const NOTEID changed = CheckedOut(Unheld("Changed"));
  const NOTEID bobs = HeldBy(BOB, "Bobs");
  Prepare(u"orders.nsf");
  // The edit comes after the set was loaded, so the modified answer further down has to reflect a
  // change made since then.
  Edit(changed, "new body");
  // State 0 is an element nobody holds, 1 one held by ANN, whom the check-outs here run as, and 2
  // one held by somebody else.
  struct Case {
    NOTEID id;
    int state;
    std::string owner, comment;
    bool checkOutTime;
  } cases[] = {
      {free, 0, "", "", false},
      {mine, 1, ANN, "working", true},
      {changed, 1, ANN, "", true},
      {bobs, 2, BOB, "", true},
  };
  for (const Case& c : cases) {
    jobject status = Status(c.id);
    EXPECT_EQ(m_jvm.Field(status, "state").i, c.state) << c.owner;
    EXPECT_EQ(StringField(status, "owner"), c.owner);
    EXPECT_EQ(StringField(status, "comment"), c.comment) << c.owner;
    EXPECT_NE(StringField(status, "modifiedTime"), "") << c.owner;
    // The check-out time must be empty for the free element and filled for the others; the
    // modified time is expected for all four.
    EXPECT_EQ(StringField(status, "checkedOutTime") != "", c.checkOutTime) << c.owner;
  }
  // Changed since its check-out, or not.
  EXPECT_TRUE(m_jvm.Field(Status(changed), "modified").z);
  EXPECT_FALSE(m_jvm.Field(Status(mine), "modified").z);
  // An id the set does not hold fills nothing.
  EXPECT_EQ(m_jvm.Field(Status(0x7FFC), "state").i, -1);
}

TEST_F(NolvaNatives, WatchedAnswersForTemplateLinkedForms) {
  const NOTEID order = Unheld("Order");
  auto watched = Native<WatchedProc>(NOLVA, "getNoteIsWatchedInternal");
  EXPECT_FALSE(watched(env(), m_nolva, static_cast<jint>(order), nullptr));  // not managed yet
  Prepare(u"orders.nsf");
  const NOTEID later = Unheld("Later");  // not in the set: read from its note
  jobject status = m_jvm.NewInstance(m_statusClass);
  // Unlike getNoteStatusInternal, which leaves the object alone for an id outside the set, this
  // native fills the state for such an element too.
  EXPECT_TRUE(watched(env(), m_nolva, static_cast<jint>(later), status));
  EXPECT_EQ(m_jvm.Field(status, "state").i, 0);
  EXPECT_TRUE(watched(env(), m_nolva, static_cast<jint>(order), nullptr));
  // The $Class item ties the form to a template, which makes the watch-linked setting decide: "No"
  // gives false and "Yes" gives true.
  const NOTEID linked = Form("Linked", {{"$Class", std::string("StdOrders")}});
  for (const char* watchLinked : {"No", "Yes"}) {
    Configure(Configuration({{NOLVA_ITEM_WATCH_LINKED, std::string(watchLinked)}}));
    Release();
    Prepare(u"orders.nsf");
    EXPECT_EQ(watched(env(), m_nolva, static_cast<jint>(linked), nullptr) != 0, watchLinked[0] == 'Y');
  }
}

TEST_F(NolvaNatives, CheckOutInAndUndoOfOneAndSeveralElements) {
  AnswerDialogs("from the plug-in");
  const NOTEID first = Unheld("First");
  const NOTEID second = Unheld("Second");
  Prepare(u"orders.nsf");
  // The steps build on each other, so their order matters: each check-in or undo needs the
  // check-out before it. A check-out or check-in shows one dialog however many elements it covers,
  // an undo shows none, and an empty id list does nothing.
  const struct {
    const char* operation;
    std::vector<NOTEID> ids;
    std::string owner;
    size_t dialogs;
  } steps[] = {
      {"checkOutInternal", {first}, ANN, 1},
      {"undoCheckOutInternal", {first}, "", 0},
      {"checkOutInternal", {first, second}, ANN, 1},
      {"checkInInternal", {first, second}, "", 1},
      {"checkOutInternal", {second}, ANN, 1},
      {"checkInInternal", {second}, "", 1},
      {"checkOutInternal", {first, second}, ANN, 1},
      {"undoCheckOutInternal", {first, second}, "", 0},
      {"checkOutInternal", {}, "", 0},
  };
  for (const auto& step : steps) {
    // Cleared for each step, so the count below is that step's dialogs and not a running total.
    m_titles.clear();
    Run(step.operation, step.ids);
    EXPECT_EQ(m_titles.size(), step.dialogs) << step.operation << " " << step.ids.size();
    for (NOTEID id : step.ids) {
      EXPECT_EQ(Owner(id), step.owner) << step.operation << " " << step.ids.size();
      EXPECT_EQ(StringField(Status(id), "owner"), step.owner) << "the set follows";
    }
  }
  // The plug-in's comment reached the element.
  Run("checkOutInternal", {first});
  EXPECT_EQ(Text(first, "$NOLVACheckOutComment"), "from the plug-in");
  // For a single element the dialog's subtitle is the element's name.
  EXPECT_EQ(m_titles.back(), u"First");
}

TEST_F(NolvaNatives, ACancelledOrMissingDialogCancelsTheCheckOut) {
  const NOTEID order = Unheld("Order");
  Prepare(u"orders.nsf");
  // With no class to ask, the check-out is dropped just as if the user had cancelled, and the
  // element stays without an owner.
  Run("checkOutInternal", {order});  // no dialogs class
  EXPECT_EQ(Owner(order), "");
  AnswerDialogs(nullptr);
  Run("checkOutInternal", {order});
  // No dialog was recorded for the first attempt, so this one title proves that the second attempt
  // did ask and was turned down by the answer.
  EXPECT_EQ(m_titles.size(), 1u);
  EXPECT_EQ(Owner(order), "");
}

TEST_F(NolvaNatives, CommentRecordValidationAndCut) {
  const NOTEID order = Unheld("Order");
  Prepare(u"orders.nsf");
  CKRVString comment("typed");
  uint32_t keep = 0;
  bool useCheckOut = false;
  std::vector<NolvaIssue> issues;
  // The record points at the locals above, so natives called through info write straight into them
  // and the test can read the results there.
  CommentDialogRecord record;
  record.comment = &comment;
  record.selectedIssues = &issues;
  jobject info = Info(reinterpret_cast<jlong>(&record));
  auto validate = Native<QuestionProc>(INFO, "validate");
  auto setComment = Native<void (*)(JNIEnv*, jobject, jstring)>(INFO, "setComment");
  auto text = [&](const char* id) { return std::u16string(id, id + strlen(id)); };

  // An empty comment is refused when it is mandatory, and a missing issue when one is required. If
  // both fail, the comment's message is the single one shown. With the check-out comment offered
  // and chosen, an empty comment gets the message about the default comment instead.
  const struct {
    const char* comment;
    uint32_t options;
    uint8_t issueRequired;
    bool offerUseCheckOut, useCheckOutSet;
    KRVSTATUS shown;  // 0: valid
  } cases[] = {
      {"typed", 0, 0, false, false, 0},
      {"", 0, 0, false, false, 0},
      {"", COMMENT_OPTION_MANDATORY, 0, false, false, MSG_NOLVA_COMMENT_EMPTY},
      {"typed", 0, 1, false, false, MSG_NOLVA_ISSUE_REQUIRED},
      {"", COMMENT_OPTION_MANDATORY, 1, false, false, MSG_NOLVA_COMMENT_EMPTY},  // only the comment's
      {"", COMMENT_OPTION_MANDATORY, 0, true, true, MSG_NOLVA_DEFAULT_COMMENT_MANDATORY},
      {"", COMMENT_OPTION_MANDATORY, 0, true, false, MSG_NOLVA_COMMENT_EMPTY},
  };
  // The plug-in validates while its dialog shows, inside a native call.
  AnswerDialogs("ok", [&] {
    for (const auto& c : cases) {
      m_boxes.clear();
      comment.AssignCString(c.comment);
      record.options = c.options;
      record.issueRequired = c.issueRequired;
      useCheckOut = c.useCheckOutSet;
      // A null pointer means the option is not offered; the value of useCheckOut then plays no
      // part.
      record.useCheckOutComment = c.offerUseCheckOut ? &useCheckOut : nullptr;
      EXPECT_EQ(validate(env(), info) != 0, c.shown == 0) << c.shown;
      if (c.shown) {
        // Inside a lambda a failed ASSERT returns from the lambda alone, so the check-out around
        // it still runs to its end.
        ASSERT_EQ(m_boxes.size(), 1u) << c.shown;
        EXPECT_EQ(m_boxes[0], text(OperationsFixture::Message(c.shown).c_str()));
      } else {
        EXPECT_TRUE(m_boxes.empty());
      }
    }
  });
  Run("checkOutInternal", {order});
  // Shows that the dialog really opened, and with it that the table above was run.
  EXPECT_EQ(m_titles.size(), 1u);

  // The check-in options are set only where offered; issues are added and cleared.
  Native<void (*)(JNIEnv*, jobject, jboolean)>(INFO, "setKeepOut")(env(), info, JNI_TRUE);
  // The record has no place for the answer yet, so setting it had no effect and reading it gives
  // false.
  EXPECT_FALSE(Native<QuestionProc>(INFO, "getKeepOut")(env(), info));
  record.keepCheckedOut = &keep;
  Native<void (*)(JNIEnv*, jobject, jboolean)>(INFO, "setKeepOut")(env(), info, JNI_TRUE);
  EXPECT_EQ(keep, 1u);
  Native<void (*)(JNIEnv*, jobject, jstring, jstring, jint)>(INFO, "addSelectedIssue")(
      env(), info, m_jvm.NewString(u"NR-1"), m_jvm.NewString(u"Broken"), 7);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_STREQ(issues[0].number.GetText(), "NR-1");
  EXPECT_EQ(issues[0].noteId, 7u);
  Native<ObjectProc>(INFO, "clearSelectedIssues")(env(), info);
  EXPECT_TRUE(issues.empty());

  // A 300-byte comment is cut to what fits the platform's 256-byte texts.
  setComment(env(), info, m_jvm.NewString(std::u16string(300, u'x')));
  EXPECT_EQ(std::string(comment.GetText()), std::string(255, 'x'));
}

}  // namespace

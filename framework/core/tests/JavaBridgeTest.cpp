// The Java bridge on the fake Java environment: strings both ways (long ones cut at a
// character), note-id arrays, message boxes routed to the plug-in's utility class, and
// the designer database resolution.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "afxwin.h"
#include "core/hostui/HostUICallback.h"
#include "core/java/DesignerDatabase.h"
#include "core/java/JavaHostUI.h"
#include "core/java/JavaIdTable.h"
#include "core/java/JavaStrings.h"
#include "core/string/WideText.h"
#include "data_dir.h"
#include "fake_jvm.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

class JavaBridge : public rivov::testkit::PlatformTest {
 protected:
  // The cached class reference is given up while the fake JVM still exists. The buffer count then
  // shows that the test gave back the string and array buffers it took from Java.
  void TearDown() override {
    ForgetJavaUtilClass(m_jvm.env());
    ClearHostUICallback();
    EXPECT_EQ(m_jvm.OutstandingBuffers(), 0);
  }
  win::jni::FakeJvm m_jvm;
};

TEST_F(JavaBridge, StringsBothWaysAndLongOnesCutAtACharacter) {
  CKRVString text;
  EXPECT_STREQ(JStringToString(text, m_jvm.env(), m_jvm.NewString(u"Sch\u00f6n \u65e5\u672c")).GetText(),
               FromWideString(u"Sch\u00f6n \u65e5\u672c").GetText());
  // text still holds the string converted above, so an empty result means that it was cleared. A
  // missing environment is treated like a missing string.
  EXPECT_TRUE(JStringToString(text, m_jvm.env(), nullptr).IsEmpty());
  EXPECT_TRUE(JStringToString(text, nullptr, m_jvm.NewString(u"x")).IsEmpty());

  // 300 ASCII characters keep 255; multi-byte characters never end cut.
  const struct {
    std::u16string repeated;
    size_t count;
  } longOnes[] = {{u"a", 300}, {u"\u00e9", 300}, {u"\u65e5", 200}, {u"\U0001F600", 100}};
  for (const auto& c : longOnes) {
    std::u16string value;
    for (size_t i = 0; i < c.count; ++i) value += c.repeated;
    JStringToString(text, m_jvm.env(), m_jvm.NewString(value));
    EXPECT_LE(text.GetLength(), 255u);
    EXPECT_GT(text.GetLength(), 240u) << "as much as fits";
    const std::u16string back = ToWideString(text);
    // The emoji takes two UTF-16 units, so an odd number of units would mean half a pair. For the
    // one-unit characters the prefix check on the next line does the work.
    EXPECT_EQ(back.size() % c.repeated.size(), 0u);
    EXPECT_EQ(value.compare(0, back.size(), back), 0) << "the result is a whole-character prefix";
  }

  jstring java = StringToJString(m_jvm.env(), FromWideString(u"\u00c4nderung \u65e5"));
  EXPECT_EQ(m_jvm.StringValue(java), u"\u00c4nderung \u65e5");
}

TEST_F(JavaBridge, NoteIdArraysBecomeIdTables) {
  const std::vector<jint> ids = {0x20A, 0x20E, 0x8F6};
  {
    JavaIntArrayRef array(m_jvm.env(), m_jvm.NewIntArray(ids));
    DHANDLE table = BuildIdTableFromArray(array);
    ASSERT_NE(table, NULLHANDLE);
    EXPECT_EQ(IdTableCount(table), 3u);
    for (jint id : ids) EXPECT_TRUE(IdTableContains(table, static_cast<NOTEID>(id)));
    IdTableDestroy(table);
  }
  // A null Java array gives an empty table, not NULLHANDLE, so a caller can use and destroy the
  // result as usual.
  JavaIntArrayRef none(m_jvm.env(), nullptr);
  DHANDLE empty = BuildIdTableFromArray(none);
  ASSERT_NE(empty, NULLHANDLE);
  EXPECT_EQ(IdTableCount(empty), 0u);
  IdTableDestroy(empty);
}

TEST_F(JavaBridge, MessageBoxesGoToThePlugInsUtilityClass) {
  jclass util = m_jvm.DefineClass(JAVA_UTIL_CLASS);
  struct Box {
    std::u16string text;
    jint type, toAll;
  };
  std::vector<Box> boxes;
  m_jvm.DefineMethod(util, JAVA_MESSAGE_BOX_METHOD, JAVA_MESSAGE_BOX_SIGNATURE,
                     [&](win::jni::FakeJvm& jvm, jobject, const std::vector<jvalue>& args) {
                       // The Java method receives the text, the box type and the to-all part, in
                       // that order.
                       boxes.push_back({jvm.StringValue(args[0].l), args[1].i, args[2].i});
                       jvalue answer{};
                       answer.i = 0x10000 + HUI_RESULT_YES_TO_ALL;  // the result is cut to 16 bits
                       return answer;
                     });
  InstallHostUICallbackWithData(JavaHostUICallbackWithEnv, m_jvm.env());
  const char question[] = "Replace the element?";
  // 0x1003 is split into the type 3 and the to-all part 0x1000, as the recorded box shows.
  EXPECT_EQ(SendHostUI(HUI_MESSAGE_BOX_ALL, reinterpret_cast<HUIVALUE>(question), 0x1003), HUI_RESULT_YES_TO_ALL);
  // Log lines answer 0 either way, but the error alone becomes a box, with type 0 and no to-all
  // part. Three sends therefore leave two boxes.
  EXPECT_EQ(SendHostUI(HUI_LOG, HUI_LEVEL_INFO, reinterpret_cast<HUIVALUE>("quiet")), 0);
  EXPECT_EQ(SendHostUI(HUI_LOG, HUI_LEVEL_ERROR, reinterpret_cast<HUIVALUE>("It failed.")), 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"Replace the element?");
  EXPECT_EQ(boxes[0].type, 3);
  EXPECT_EQ(boxes[0].toAll, 0x1000);
  EXPECT_EQ(boxes[1].text, u"It failed.");
  EXPECT_EQ(boxes[1].type, 0);
  EXPECT_EQ(boxes[1].toAll, 0);
  EXPECT_EQ(m_jvm.GlobalReferences(), 1);  // the class, kept once
}

TEST_F(JavaBridge, WithoutTheUtilityClassNoJavaCallIsMadeAndNoExceptionIsLeft) {
  // JAVA_UTIL_CLASS is not defined in this fake JVM, so its lookup fails. The bridge has to clear
  // the exception this leaves and fall back on the framework's own box.
  RivovTestSetWorkspaceLoaded(0);
  RivovTestSetMessageRoutine(1, HUI_RESULT_OK);  // the framework's answer outside the client
  EXPECT_EQ(JavaHostUICallback(m_jvm.env(), HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>("Hello"), HUI_BOX_OK),
            HUI_RESULT_OK);
  EXPECT_FALSE(m_jvm.ExceptionPending());
  for (const std::string& call : m_jvm.Calls()) EXPECT_NE(call, "CallStaticIntMethodV");
  // The test routine's answer is not part of the fixture, so it is set back for the tests that
  // follow.
  RivovTestSetMessageRoutine(1, MESSAGE_ANSWER_NO_USER);
}

TEST_F(JavaBridge, DesignerDatabasesByPathOrReplicaId) {
  DBHANDLE db = rivov::testkit::CreateDatabase("designs/app.nsf");
  DBREPLICAINFO info{};
  ASSERT_EQ(DbReplicationInfoGet(db, &info), 0);
  DbClose(db);
  const DBID replica = info.ID;
  char text[17];
  // Innards[1] comes first, the same order in which FormatReplicaId prints the id.
  std::snprintf(text, sizeof text, "%08X%08X", replica.Innards[1], replica.Innards[0]);

  CKRVString path("unchanged");
  // The database is named by its path here and by its replica id in the calls below, with the
  // other argument left empty. Both ways must end in the same path.
  EXPECT_EQ(ResolveDesignerDatabasePath("", "designs/app.nsf", "", &path), 0u);
  EXPECT_STREQ(path, "designs/app.nsf");
  path.AssignCString("unchanged");
  EXPECT_EQ(ResolveDesignerDatabasePath("", "", text, &path), 0u);
  EXPECT_STREQ(path, "designs/app.nsf");
  path.AssignCString("unchanged");
  // An unknown replica id is an error, and the caller's path keeps its old value instead of being
  // emptied.
  EXPECT_EQ(ResolveDesignerDatabasePath("", "", "0123456789ABCDEF", &path), STATUS_FILE_NOT_FOUND);
  EXPECT_STREQ(path, "unchanged");
}

TEST(PlugInWindow, TheForegroundWindowsTopLevelAncestorBecomesTheMainWindow) {
  CWinApp app(u"Library");
  FixModalParent();  // nothing in the foreground: nothing changes
  EXPECT_EQ(app.m_pMainWnd, nullptr);

  CDialog plugIn, panel;
  ASSERT_TRUE(plugIn.Create(9241, nullptr));
  // panel has plugIn as its parent and is the one put in the foreground, so FixModalParent must
  // climb from it to the top-level window. Taking the foreground window itself would make panel
  // the main window.
  ASSERT_TRUE(panel.Create(9240, &plugIn));
  plugIn.ShowWindow(SW_SHOW);
  panel.ShowWindow(SW_SHOW);
  SetForegroundWindow(panel.GetSafeHwnd());
  ASSERT_EQ(GetForegroundWindow(), panel.GetSafeHwnd());
  FixModalParent();
  ASSERT_NE(app.m_pMainWnd, nullptr);
  EXPECT_EQ(app.m_pMainWnd->GetSafeHwnd(), plugIn.GetSafeHwnd());
  // The child goes before its parent, while both dialog objects still exist.
  panel.DestroyWindow();
  plugIn.DestroyWindow();
}

}  // namespace

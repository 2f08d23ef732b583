// The Designer plug-in's entries through a real JVM: the plug-in class's natives bound to
// the library's exports when it is loaded, called with a context the test fills. Find-all
// over several databases, the next database on request, the notes of "nids", the settings
// both ways, the monitor, the single-run guard, a text too long, and a preselection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "afxdriver.h"
#include "child_process.h"
#include "commctrl.h"
#include "core/java/JavaProgressBridge.h"
#include "core/settings/SuiteSettings.h"
#include "design/dialogs/CTabbedMainEx.h"
#include "dialogs/DAXRNProgressDialog.h"
#include "jvm_harness.h"
#include "libloaderapi.h"
#include "replace/DAXRNReplaceDialog.h"
#include "rivov/test_controls.h"
#include "test_folder.h"
#include "win/module.h"

namespace {

// Builds small databases on disk, fills a Java context object field by field through JNI and calls
// the native methods of one plug-in object with it. Results are read back from that same context,
// from its monitor object, from the ini settings or from the windows the call opens. Windows and
// boxes have to be queued on the driver before the native call, because the call itself opens them
// and returns only when they are answered. After each test the fixture checks that the driver has
// nothing to report and that no Java exception is pending.
constexpr char kPendaxClass[] = "com/korvane/designer/pendax/Pendax";
constexpr char kContextClass[] = "com/korvane/designer/pendax/PendaxContext";
constexpr char kContextArgument[] = "(Lcom/korvane/designer/pendax/PendaxContext;)Ljava/lang/String;";

// Holds for ASCII texts only: each UTF-16 unit is narrowed to one char, so a letter beyond U+007F
// would not come out as UTF-8. The names and messages these tests compare stay within ASCII.
std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Each test gets a new plug-in object and a new driver, while the library stays loaded for the
// whole process. The helpers create JNI local references and do not delete them, which is
// acceptable for the few objects a test makes.
class PendaxJvm : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    m_env = jvmtest::Env();
    ASSERT_NE(m_env, nullptr) << jvmtest::Failure();
    RivovTestSetWorkspaceLoaded(1);  // inside the client: the framework shows its own boxes
    jclass type = m_env->FindClass(kPendaxClass);
    ASSERT_NE(type, nullptr) << jvmtest::TakeException(m_env);
    // A function-local static, so the load runs once per process, on the first test's fixture. The
    // outcome is kept: later tests use the natives already bound, and after a failed load each
    // later test stops at the assertion below.
    static const bool loaded = LoadFor(type);
    ASSERT_TRUE(loaded);
    m_plugin = m_env->NewObject(type, m_env->GetMethodID(type, "<init>", "()V"));
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    EXPECT_EQ(jvmtest::TakeException(m_env), "");
    // Takes back the flag set in SetUp before the base fixture cleans up, so that the client state
    // does not outlast the test.
    RivovTestSetWorkspaceLoaded(0);
    RunFixture::TearDown();
  }

  // The library loaded by the plug-in class itself, so that its natives bind.
  bool LoadFor(jclass type) {
    // Opening the library by name serves only to learn its full path. It would not bind the
    // natives by itself, because the JVM looks them up in libraries loaded through the class's own
    // loader; so the path goes to the class's static "load".
    const std::string path = win::ModuleFilePath(LoadLibraryW(u"ndbdaxr.dll"));
    m_env->CallStaticVoidMethod(type, m_env->GetStaticMethodID(type, "load", "(Ljava/lang/String;)V"),
                                m_env->NewStringUTF(path.c_str()));
    // "load" returns nothing, so a failure can show only as a pending exception; an empty text
    // counts as success.
    return jvmtest::TakeException(m_env).empty();
  }

  // A database of forms titled `titles`; its form ids.
  static std::vector<NOTEID> MakeDatabase(const std::string& path, const std::string& title,
                                          const std::vector<std::string>& titles) {
    DBHANDLE db = rivov::testkit::CreateDatabase(path, title);
    std::vector<NOTEID> ids;
    // Ids are appended in the order of the titles, so ids[i] belongs to titles[i]; the tests rely
    // on this when they pick a note by index.
    for (const std::string& form : titles) ids.push_back(AddFormIn(db, form));
    // Closed before the ids are returned, so the plug-in later opens the database by its path and
    // not beside a handle of the test.
    DbClose(db);
    return ids;
  }
  // Every item of every note of the database, to tell that nothing changed.
  static std::vector<std::vector<rivov::testkit::ItemDump>> Contents(const std::string& path,
                                                                     const std::vector<NOTEID>& ids) {
    DBHANDLE db = NULLHANDLE;
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that has a result.
    EXPECT_EQ(DbOpenByPath(path.c_str(), &db), NOERROR);
    std::vector<std::vector<rivov::testkit::ItemDump>> contents;
    // One inner list per id, in the order of `ids`. Two snapshots can be compared only if both
    // were taken with the same list.
    for (NOTEID id : ids) contents.push_back(rivov::testkit::DumpItems(db, id));
    DbClose(db);
    return contents;
  }

  // The context: the databases' files, the search text, find-all and no monitor.
  jobject Context(const std::vector<std::u16string>& files, const std::u16string& text, bool findAll) {
    jclass type = m_env->FindClass(kContextClass);
    jobject context = m_env->NewObject(type, m_env->GetMethodID(type, "<init>", "()V"));
    // Three parallel arrays: index i in "servers", "dbNames" and "replicaIDs" describes one
    // database, so they must have equal lengths. Servers and replica ids are empty strings, not
    // nulls. With no files all three arrays have length zero, which is enough for tests that
    // search nothing.
    SetTexts(context, "servers", std::vector<std::u16string>(files.size(), u""));
    SetTexts(context, "dbNames", files);
    SetTexts(context, "replicaIDs", std::vector<std::u16string>(files.size(), u""));
    SetText(context, "searchText", text);
    SetText(context, "replaceText", u"");
    // Members not set here, such as "mode", "nids" and the match options, keep what the Java
    // constructor gave them; a test sets those it needs afterwards.
    SetBool(context, "findAll", findAll);
    return context;
  }
  // Looks the field up by exact name and JNI signature in the object's runtime class, so a field
  // renamed or given another type on the Java side is reported by name. The setters below and the
  // tests' own reads go through it.
  jfieldID Field(jobject object, const char* name, const char* signature) {
    jfieldID field = m_env->GetFieldID(m_env->GetObjectClass(object), name, signature);
    EXPECT_NE(field, nullptr) << name;
    return field;
  }
  void SetText(jobject object, const char* name, const std::u16string& text) {
    m_env->SetObjectField(object, Field(object, name, "Ljava/lang/String;"), jvmtest::NewString(m_env, text));
  }
  // The array starts with null elements and is stored in the field only once filled. An empty
  // vector stores an array of length zero, which Java can tell from a field left null.
  void SetTexts(jobject object, const char* name, const std::vector<std::u16string>& texts) {
    jobjectArray array =
        m_env->NewObjectArray(static_cast<jsize>(texts.size()), m_env->FindClass("java/lang/String"), nullptr);
    for (size_t i = 0; i < texts.size(); ++i)
      m_env->SetObjectArrayElement(array, static_cast<jsize>(i), jvmtest::NewString(m_env, texts[i]));
    m_env->SetObjectField(object, Field(object, name, "[Ljava/lang/String;"), array);
  }
  void SetBool(jobject object, const char* name, bool value) {
    m_env->SetBooleanField(object, Field(object, name, "Z"), value ? JNI_TRUE : JNI_FALSE);
  }
  void SetInt(jobject object, const char* name, jint value) {
    m_env->SetIntField(object, Field(object, name, "I"), value);
  }
  // An empty vector gives an int[] of length zero and copies nothing. The case "no notes at all"
  // needs this: the list is present but holds no ids.
  void SetInts(jobject object, const char* name, const std::vector<jint>& values) {
    jintArray array = m_env->NewIntArray(static_cast<jsize>(values.size()));
    m_env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    m_env->SetObjectField(object, Field(object, name, "[I"), array);
  }
  // The class name is in JNI form, with slashes. A failed assertion leaves only this helper, not
  // the calling test, which would then go on with a context without this monitor.
  void SetMonitor(jobject context, const char* className) {
    jclass type = m_env->FindClass(className);
    ASSERT_NE(type, nullptr) << jvmtest::TakeException(m_env);
    jobject monitor = m_env->NewObject(type, m_env->GetMethodID(type, "<init>", "()V"));
    m_env->SetObjectField(context, Field(context, "monitor", "Lorg/eclipse/core/runtime/IProgressMonitor;"), monitor);
  }
  // An array of strings a Java method or field gives, null entries as "<null>".
  std::vector<std::string> Strings(jobjectArray array) {
    std::vector<std::string> out;
    // A null array ends the loop at once and gives an empty list, so callers cannot tell it from
    // an array of length zero.
    for (jsize i = 0; array && i < m_env->GetArrayLength(array); ++i) {
      auto text = static_cast<jstring>(m_env->GetObjectArrayElement(array, i));
      out.push_back(text ? Utf8(jvmtest::StringOf(m_env, text)) : "<null>");
    }
    return out;
  }
  // The context object itself collects the hits, so they add up over several calls with the same
  // context. A test that wants one run's hits builds a new context for it.
  std::vector<std::string> Hits(jobject context) {
    jmethodID hits = m_env->GetMethodID(m_env->GetObjectClass(context), "recordedHits", "()[Ljava/lang/String;");
    return Strings(static_cast<jobjectArray>(m_env->CallObjectMethod(context, hits)));
  }
  // Reads the monitor back from the context instead of keeping it in the fixture, so it works for
  // either monitor class as long as that class has a "recorded" method.
  std::vector<std::string> MonitorCalls(jobject context) {
    jobject monitor =
        m_env->GetObjectField(context, Field(context, "monitor", "Lorg/eclipse/core/runtime/IProgressMonitor;"));
    jmethodID recorded = m_env->GetMethodID(m_env->GetObjectClass(monitor), "recorded", "()[Ljava/lang/String;");
    return Strings(static_cast<jobjectArray>(m_env->CallObjectMethod(monitor, recorded)));
  }

  // The plug-in's calls; each answers a Java string.
  std::string Answer(jobject answer) {
    // Runs after the native has returned, so an exception that escaped from it fails the test here
    // and is not carried into the next JNI call. A null answer becomes "<null>"; a test that
    // expects "" therefore also demands a real, empty Java string.
    EXPECT_EQ(jvmtest::TakeException(m_env), "");
    return answer ? Utf8(jvmtest::StringOf(m_env, static_cast<jstring>(answer))) : "<null>";
  }
  // Fits the natives that take a context and return a string; the tests use it for
  // "invokeWithContext" and "getContextSettings".
  std::string Call(const char* method, jobject context) {
    jmethodID id = m_env->GetMethodID(m_env->GetObjectClass(m_plugin), method, kContextArgument);
    return Answer(m_env->CallObjectMethod(m_plugin, id, context));
  }
  // Only the middle of the three strings is filled, with the database's file. The other two are
  // passed as empty strings, as Context does for its server and replica entries.
  std::string Invoke(const std::u16string& file) {
    jmethodID id = m_env->GetMethodID(m_env->GetObjectClass(m_plugin), "invoke",
                                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    return Answer(m_env->CallObjectMethod(m_plugin, id, jvmtest::NewString(m_env, u""), jvmtest::NewString(m_env, file),
                                          jvmtest::NewString(m_env, u"")));
  }
  std::string InvokeWithSelection(const std::u16string& file, const std::vector<jint>& ids) {
    jmethodID id = m_env->GetMethodID(m_env->GetObjectClass(m_plugin), "invokeWithSelection",
                                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[I)Ljava/lang/String;");
    // The ids are copied into a Java int[], so the vector need not outlive the call.
    jintArray array = m_env->NewIntArray(static_cast<jsize>(ids.size()));
    m_env->SetIntArrayRegion(array, 0, static_cast<jsize>(ids.size()), ids.data());
    return Answer(m_env->CallObjectMethod(m_plugin, id, jvmtest::NewString(m_env, u""), jvmtest::NewString(m_env, file),
                                          jvmtest::NewString(m_env, u""), array));
  }
  std::string NoteTypeName(jint kind) {
    jmethodID id = m_env->GetMethodID(m_env->GetObjectClass(m_plugin), "getNoteTypeName", "(I)Ljava/lang/String;");
    return Answer(m_env->CallObjectMethod(m_plugin, id, kind));
  }

  // Builds an entry in the form the context records, which ends in 1 for each hit expected here.
  // Hit(0, 0, 0, "Database header") gives "0:0:0:Database header:1". The first number is the
  // database's zero-based index in the context's arrays.
  static std::string Hit(int database, int kind, NOTEID id, const std::string& name) {
    return std::to_string(database) + ":" + std::to_string(kind) + ":" + std::to_string(id) + ":" + name + ":1";
  }
  static std::string Form(int database, NOTEID id, const std::string& name) {
    return Hit(database, DESIGN_KIND_FORM, id, name);
  }

  // The run's mutex is named per user: each test, run beside others, gets a user's own.
  TestFolder m_runtimeFolder{"XDG_RUNTIME_DIR"};
  // Belongs to the thread that ran SetUp; JNI does not allow its use from another thread.
  JNIEnv* m_env = nullptr;
  // A JNI local reference, valid only on the thread of m_env.
  jobject m_plugin = nullptr;
  CScriptedDriver m_driver;
};

TEST_F(PendaxJvm, FindAllReportsEveryDatabaseAndChangesNone) {
  const std::vector<std::string> paths = {"a.nsf", "b.nsf", "c.nsf"};
  std::vector<std::vector<NOTEID>> ids;
  for (const std::string& path : paths) ids.push_back(MakeDatabase(path, "Base", {"Zebra", "Other"}));
  // Indexed by database, then note, then item. Taken before the call, so that the last loop can
  // compare each database with its earlier state.
  std::vector<std::vector<std::vector<rivov::testkit::ItemDump>>> before;
  for (size_t i = 0; i < paths.size(); ++i) before.push_back(Contents(paths[i], ids[i]));

  jobject context = Context({u"a.nsf", u"b.nsf", u"c.nsf"}, u"Zebra", true);
  // Given although nothing may be replaced: if find-all did replace, "Zebra" would become "Horse"
  // and the snapshots would differ.
  SetText(context, "replaceText", u"Horse");
  SetMonitor(context, "com/korvane/designer/testkit/RecordingProgressMonitor");
  EXPECT_EQ(Call("invokeWithContext", context), "");
  // The hits must come in the order of the context's arrays. The title "Base" does not hold the
  // text, so no header hit is expected between the forms.
  EXPECT_EQ(Hits(context), (std::vector<std::string>{Form(0, ids[0][0], "Zebra"), Form(1, ids[1][0], "Zebra"),
                                                     Form(2, ids[2][0], "Zebra")}));
  for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(Contents(paths[i], ids[i]), before[i]) << paths[i];
}

TEST_F(PendaxJvm, WithoutFindAllTheNextDatabaseOnlyOnRequest) {
  for (const char* path : {"a.nsf", "b.nsf", "c.nsf"}) MakeDatabase(path, "Base", {"Other"});
  struct Case {
    const char* name;
    std::vector<UINT> buttons;  // pressed in each progress window, in order
  };
  // The number of buttons is the number of databases searched, since each opens one progress
  // window. With {next, close} the windows are 1 of 3 and 2 of 3, and the third database is never
  // opened.
  const Case cases[] = {
      {"closed: only the first", {IDCANCEL}},
      {"next, then closed", {IDC_DAXR_NEXT_DATABASE, IDCANCEL}},
      {"next to the last", {IDC_DAXR_NEXT_DATABASE, IDC_DAXR_NEXT_DATABASE, IDCANCEL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      // The digit is made by adding i to '1', which works for up to nine windows: i = 1 gives
      // "Database 2 of 3".
      const std::u16string caption = u"Korvane Pendax (Database " + std::u16string(1, u'1' + i) + u" of 3)";
      // Caption and button are captured by value because the script runs later, inside the call
      // below, when this iteration's variables are gone.
      m_driver.ExpectDialog(IDD_DAXR_PROGRESS, [caption, button = c.buttons[i]](CDialogHandle& d) {
        EXPECT_EQ(d.Text(0), caption);
        d.Click(button);
      });
    }
    EXPECT_EQ(Call("invokeWithContext", Context({u"a.nsf", u"b.nsf", u"c.nsf"}, u"Nothing", false)), "");
    // Asked within the loop as well as in TearDown, so that a window left over or missing is
    // charged to the case that caused it.
    EXPECT_EQ(m_driver.Finish(), "");
  }
}

TEST_F(PendaxJvm, SelectedNotesModeTakesTheListedNotes) {
  const std::vector<NOTEID> ids = MakeDatabase("zebra.nsf", "Zebra Base", {"Zebra One", "Zebra Two"});
  // The database title "Zebra Base" holds the search text, so the header can be a hit too. It is
  // reported with kind 0 and id 0, and an id of 0 in "nids" selects it.
  const std::string header = Hit(0, 0, 0, "Database header");
  struct Case {
    const char* name;
    jint mode;
    std::vector<jint> nids;
    std::vector<std::string> hits;
  };
  const jint one = static_cast<jint>(ids[0]);
  // The hits follow the run's own order, not the list's: {0, one} names the header first, yet the
  // form is reported before it. In mode 1 an empty list means no notes, not all of them.
  const Case cases[] = {
      {"the note and the header", 1, {0, one}, {Form(0, ids[0], "Zebra One"), header}},
      {"the note alone", 1, {one}, {Form(0, ids[0], "Zebra One")}},
      {"no notes at all", 1, {}, {}},
      {"mode 0 ignores the list", 0, {one}, {Form(0, ids[0], "Zebra One"), Form(0, ids[1], "Zebra Two"), header}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jobject context = Context({u"zebra.nsf"}, u"Zebra", true);
    SetMonitor(context, "com/korvane/designer/testkit/RecordingProgressMonitor");
    SetInt(context, "mode", c.mode);
    SetInts(context, "nids", c.nids);
    EXPECT_EQ(Call("invokeWithContext", context), "");
    EXPECT_EQ(Hits(context), c.hits);
  }
}

TEST_F(PendaxJvm, ContextOptionsBecomeMatchOptionsAndSettings) {
  const std::vector<NOTEID> ids = MakeDatabase("zebra.nsf", "Base", {"Zebra One", "Other"});
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<const char*> on;  // boolean members set
    size_t hits;
    std::vector<std::pair<const char*, int>> keys;  // INI_MISSING_INT: not written
  };
  // The hits show that an option took effect, the keys that it was saved. "Z.bra" matches "Zebra
  // One" since the point stands for any character; "zebra" with matchCase and "Zeb" with matchWord
  // find nothing. A key expected as INI_MISSING_INT must not have been written by the run.
  const Case cases[] = {
      {"a regular expression wins over wildcards",
       u"Z.bra",
       {"regex", "wildcard"},
       1,
       {{"DAXRRegExp", 1}, {"DAXRWildCard", INI_MISSING_INT}}},
      {"wildcards alone", u"Z?bra*", {"wildcard"}, 1, {{"DAXRRegExp", 0}, {"DAXRWildCard", 1}}},
      {"case", u"zebra", {"matchCase"}, 0, {{"DAXRCaseSensitive", 1}, {"DAXRWholeWord", 0}}},
      {"no case", u"zebra", {}, 1, {{"DAXRCaseSensitive", 0}}},
      {"whole words", u"Zeb", {"matchWord"}, 0, {{"DAXRWholeWord", 1}}},
      {"recompiling is kept",
       u"Zebra",
       {"recompileDesign", "matchAccent"},
       1,
       {{"DAXRCompileDesign", 1}, {"DAXRAccentSensitive", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIniString(DAXR_SETTINGS_SECTION, "DAXRWildCard", CKRVString());  // an empty value deletes the key
    // A new context per case, so that booleans and hits of the case before do not carry over. The
    // ini settings do carry over, which is why the wildcard key is removed first.
    jobject context = Context({u"zebra.nsf"}, c.text, true);
    SetMonitor(context, "com/korvane/designer/testkit/RecordingProgressMonitor");
    for (const char* member : c.on) SetBool(context, member, true);
    EXPECT_EQ(Call("invokeWithContext", context), "");
    EXPECT_EQ(Hits(context).size(), c.hits);
    for (const auto& [key, value] : c.keys) EXPECT_EQ(ReadIniInt(DAXR_SETTINGS_SECTION, key), value) << key;
  }
  (void)ids;
}

TEST_F(PendaxJvm, HistoriesAndTextsGoBothWays) {
  MakeDatabase("zebra.nsf", "Base", {"Other"});
  jobject context = Context({u"zebra.nsf"}, u"Zebra", true);
  SetMonitor(context, "com/korvane/designer/testkit/RecordingProgressMonitor");
  // All six keys are filled beforehand, so the check below shows that a history of two entries
  // also removes keys 3 to 6 and does not leave "old" behind.
  for (int i = 1; i <= 6; ++i)
    WriteIniString(DAXR_SETTINGS_SECTION, ("DAXRFindText" + std::to_string(i)).c_str(), CKRVString("old"));
  SetTexts(context, "findHistory", {u"Zebra", u"Horse"});
  EXPECT_EQ(Call("invokeWithContext", context), "");
  std::vector<std::string> keys;
  for (int i = 1; i <= 6; ++i) {
    CKRVString value;
    keys.push_back(ReadIniString(DAXR_SETTINGS_SECTION, ("DAXRFindText" + std::to_string(i)).c_str(), &value)
                       ? value.GetText()
                       : "<none>");
  }
  // "Zebra" is both the search text and the first history entry, and must be stored only once.
  EXPECT_EQ(keys, (std::vector<std::string>{"Zebra", "Horse", "<none>", "<none>", "<none>", "<none>"}));

  // Read back into a new context: only the first key is left, so five entries are null.
  WriteIniString(DAXR_SETTINGS_SECTION, "DAXRFindText2", CKRVString());
  // Set to 1 so that the matchCase read back below comes from the settings; the runs above did not
  // ask for it.
  WriteIniInt(DAXR_SETTINGS_SECTION, "DAXRCaseSensitive", 1);
  // No files are needed: this call only fills the context from the settings. The search text
  // starts empty, so the "Zebra" found later must come from the first history key.
  jobject fresh = Context({}, u"", false);
  EXPECT_EQ(Call("getContextSettings", fresh), "");
  auto field = [&](const char* name, const char* signature) {
    return m_env->GetObjectField(fresh, Field(fresh, name, signature));
  };
  EXPECT_EQ(Strings(static_cast<jobjectArray>(field("findHistory", "[Ljava/lang/String;"))),
            (std::vector<std::string>{"Zebra", "<null>", "<null>", "<null>", "<null>", "<null>"}));
  EXPECT_EQ(Utf8(jvmtest::StringOf(m_env, static_cast<jstring>(field("searchText", "Ljava/lang/String;")))), "Zebra");
  EXPECT_TRUE(m_env->GetBooleanField(fresh, Field(fresh, "matchCase", "Z")));
  EXPECT_FALSE(m_env->GetBooleanField(fresh, Field(fresh, "regex", "Z")));
}

TEST_F(PendaxJvm, NoteTypeNames) {
  // 44 and 45 lie on both sides of an edge between a named kind and an unknown one. Unknown kinds,
  // negative ones included, answer a fixed text, not null or an exception.
  const std::pair<jint, const char*> cases[] = {{7, "Agent"},
                                                {1, "Form"},
                                                {44, "Properties File"},
                                                {45, "<unknown note type>"},
                                                {56, "<unknown note type>"},
                                                {-1, "<unknown note type>"}};
  for (const auto& [kind, name] : cases) EXPECT_EQ(NoteTypeName(kind), name) << kind;
}

TEST_F(PendaxJvm, MonitorGetsTheRunInOrderAndItsExceptionsAreCleared) {
  const std::vector<NOTEID> ids = MakeDatabase("zebra.nsf", "Base", {"Zebra One", "Zebra Two"});
  for (const char* monitor :
       {"com/korvane/designer/testkit/RecordingProgressMonitor", "com/korvane/designer/pendax/ThrowingMonitor"}) {
    SCOPED_TRACE(monitor);
    jobject context = Context({u"zebra.nsf"}, u"Zebra", true);
    SetMonitor(context, monitor);
    EXPECT_EQ(Call("invokeWithContext", context), "");
    // Expected for both monitors: exceptions thrown by the monitor must neither stop the search
    // nor cost a hit. The header is searched but not reported, as the title "Base" lacks the text.
    EXPECT_EQ(Hits(context), (std::vector<std::string>{Form(0, ids[0], "Zebra One"), Form(0, ids[1], "Zebra Two")}));
    const std::vector<std::string> calls = MonitorCalls(context);
    // An assertion, because front() and back() on an empty list would be undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "beginTask::3");  // two forms and the header
    // Must equal the total announced in beginTask, so that the monitor's bar ends full.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "worked:1"), 3);
    EXPECT_EQ(calls[calls.size() - 2], "setTaskName:");
    EXPECT_EQ(calls.back(), "done");
  }
}

// The bridge the runs install, request by request: a sub-task sent before the range is
// shown right after beginTask, and the kinds it does not take go to the framework.
TEST_F(PendaxJvm, MonitorBridgeKeepsTheOrderOfTheRequests) {
  jobject context = Context({}, u"", false);
  SetMonitor(context, "com/korvane/designer/pendax/ThrowingMonitor");
  JavaProgressBridge bridge;
  BindJavaProgress(m_env, context, &bridge);
  ASSERT_NE(bridge.monitor, nullptr);
  // The second argument stays 0 throughout, as the bridge finds its monitor through the last one.
  auto send = [&](uint16_t kind, HUIVALUE b) { return JavaProgressCallback(kind, 0, b, &bridge); };
  auto text = [](const char* value) { return reinterpret_cast<HUIVALUE>(value); };
  // The bridge's own address is returned as the window value, so the sender sees that opening
  // succeeded although there is no window. No monitor call is made yet: beginTask also needs the
  // total, which comes with the range.
  EXPECT_EQ(send(HUI_PROGRESS_OPEN, text("Search")), reinterpret_cast<HUIVALUE>(&bridge));
  send(HUI_PROGRESS_TEXT2, text("Form Orders"));
  send(HUI_PROGRESS_RANGE, 3);
  send(HUI_PROGRESS_STEP, 0);
  send(HUI_PROGRESS_TEXT1, text("Renamed"));
  send(HUI_PROGRESS_TEXT2, text("View All"));
  EXPECT_EQ(send(HUI_LOG, text("a log line")), 0);  // not shown in the plug-in
  send(HUI_PROGRESS_CLOSE, 0);
  EXPECT_EQ(jvmtest::TakeException(m_env), "");
  // "beginTask:Search:3" joins the name from the open request with the total from the range
  // request. Each call is recorded although this monitor throws.
  EXPECT_EQ(MonitorCalls(context),
            (std::vector<std::string>{"beginTask:Search:3", "subTask:Form Orders", "worked:1", "setTaskName:Renamed",
                                      "subTask:View All", "done"}));
}

TEST_F(PendaxJvm, SecondSearchWhileAnotherProcessHoldsTheNameDoesNothing) {
  MakeDatabase("zebra.nsf", "Base", {"Zebra One"});
  ChildProcess holder({HOST_HELPER_PROGRAM, "hold-mutex", "Pendax"});
  // Waits until the child holds the mutex; without this the calls below could run first and search
  // normally.
  ASSERT_EQ(holder.ReadLine(), "ready");
  jobject context = Context({u"zebra.nsf"}, u"Zebra", true);
  SetMonitor(context, "com/korvane/designer/testkit/RecordingProgressMonitor");
  EXPECT_EQ(Call("invokeWithContext", context), "");
  EXPECT_EQ(Invoke(u"zebra.nsf"), "");  // no window
  EXPECT_EQ(InvokeWithSelection(u"zebra.nsf", {1}), "");
  EXPECT_TRUE(Hits(context).empty());
  // Ends the child and so frees the mutex; it must come before the second search.
  EXPECT_EQ(holder.Finish(), 0);

  // Once the other process is gone, the search runs.
  EXPECT_EQ(Call("invokeWithContext", context), "");
  // The same context is used again, so exactly one hit also shows that the refused call added
  // none.
  EXPECT_EQ(Hits(context).size(), 1u);
}

TEST_F(PendaxJvm, TooLongATextIsRefusedOnceAndNothingIsSearched) {
  MakeDatabase("a.nsf", "Base", {"Zebra"});
  MakeDatabase("b.nsf", "Base", {"Zebra"});
  // Cut at 255 bytes the text would be searched for; whole it is refused.
  jobject context = Context({u"a.nsf", u"b.nsf"}, u"Zebra" + std::u16string(1995, u'a'), true);
  SetMonitor(context, "com/korvane/designer/testkit/RecordingProgressMonitor");
  // The text has 5 + 1995 = 2000 characters, beyond the limit the box names. Only one box is
  // queued although two databases are listed, so asking again for the second would fail the test.
  m_driver.ExpectBox(IDOK, u"Error: The find string is must be less than 1024 characters.");
  EXPECT_EQ(Call("invokeWithContext", context), "");
  EXPECT_TRUE(Hits(context).empty());
  EXPECT_TRUE(MonitorCalls(context).empty());
}

// The design page's tab text of the search window.
std::u16string TabText(const CDialogHandle& window, int index) {
  // Zeroed, so the result is an empty text if the tab does not exist. A tab text longer than 127
  // characters would be cut.
  char16_t text[128] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = reinterpret_cast<LPWSTR>(text);
  item.cchTextMax = static_cast<int>(std::size(text));
  SendMessageW(window.Item(IDC_TABBED_TABS), TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return text;
}

TEST_F(PendaxJvm, InvokeWithSelectionTicksExactlyThoseNotes) {
  const std::vector<NOTEID> ids = MakeDatabase("zebra.nsf", "Base", {"A", "B", "C", "D", "E"});
  // The script has to close the window, since the native call does not return while it is open.
  m_driver.ExpectDialog(IDD_TABBED_MAIN, [](CDialogHandle& d) {
    EXPECT_EQ(TabText(d, 0), u"Korvane Pendax");
    EXPECT_EQ(TabText(d, 2), u"Design Notes (3 of 5)");
    d.Close();
  });
  EXPECT_EQ(InvokeWithSelection(u"zebra.nsf",
                                {static_cast<jint>(ids[0]), static_cast<jint>(ids[2]), static_cast<jint>(ids[4])}),
            "");
  // The counterpart without a selection: the same database now shows all notes as chosen, so the
  // count above came from the ids passed and not from a default.
  m_driver.ExpectDialog(IDD_TABBED_MAIN, [](CDialogHandle& d) {
    EXPECT_EQ(TabText(d, 2), u"Design Notes (All)");
    d.Close();
  });
  EXPECT_EQ(Invoke(u"zebra.nsf"), "");
}

}  // namespace

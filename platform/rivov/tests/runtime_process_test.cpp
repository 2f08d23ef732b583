// The runtime: start, console, service routines, process identity, exports and statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "rivov/environment.h"
#include "rivov/runtime.h"
#include "rivov/status.h"
#include "rivov/test_controls.h"
#include "runtime_data_dir.h"

namespace {

// Exercises the runtime through its public calls while test switches set the surroundings:
// start-up status, user break, message answer, workspace, command line and user name. Those
// switches outlive a single test, so teardown puts them back before the base class drops the data
// directory. The tests check what a caller can see, such as returned statuses, shortened buffers,
// the console log, standard error and the mode of an ID file. TaskName and UserName wrap the
// buffer calls so that names compare as strings.
class RuntimeTest : public DataDirTest {
 protected:
  void TearDown() override {
    RivovTestSetInitStatus(NOERROR);
    RivovTestSetBreak(0);
    RivovTestSetMessageRoutine(1, MESSAGE_ANSWER_NO_USER);
    RivovTestSetWorkspaceLoaded(0);
    RivovTestSetCommandLine(nullptr);
    RivovTestSetUserName(nullptr);
    DataDirTest::TearDown();
  }

  std::string TaskName() {
    char name[256];
    TaskNameGet(name, sizeof name);
    return name;
  }

  std::string UserName() {
    char name[260];
    UserNameGet(name, sizeof name);
    return name;
  }
};

}  // namespace

TEST_F(RuntimeTest, InitFailureIsSettable) {
  EXPECT_EQ(RivovInit(), NOERROR);
  EXPECT_EQ(ThreadInit(), NOERROR);
  ThreadTerminate();
  // The forced status reaches both the process and the thread start, and it wins even though both
  // succeeded just before.
  RivovTestSetInitStatus(STATUS_INIT_FAILED);
  EXPECT_EQ(RivovInit(), STATUS_INIT_FAILED);
  EXPECT_EQ(ThreadInit(), STATUS_INIT_FAILED);
  RuntimeTerminate();
}

TEST_F(RuntimeTest, ConsoleLinesAppendToTheLog) {
  ConsoleLogLine("Nolva Server Hook started. (HKNOLVA 1.0)");
  ConsoleLogLine("SAMREL: error: 0x0103. File does not exist");
  EXPECT_EQ(ReadFile("console.log"),
            "Nolva Server Hook started. (HKNOLVA 1.0)\nSAMREL: error: 0x0103. File does not exist\n");
}

// Whoever runs a process without a user reads its console on standard error, where a line's
// control bytes cannot act on the terminal; the client's console stays in the log.
TEST_F(RuntimeTest, AProcessWithoutAUserPrintsItsConsole) {
  // Holds an escape sequence that would set a terminal's title (ESC ... BEL) beside a tab and a
  // newline, which are the two control characters that must survive on standard error.
  const char line[] = "title\x1b]0;T\x07 and\ttab\nnext line";
  RivovTestSetWorkspaceLoaded(1);
  testing::internal::CaptureStderr();
  ConsoleLogLine(line);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  RivovTestSetWorkspaceLoaded(0);
  testing::internal::CaptureStderr();
  ConsoleLogLine(line);
  const std::string printed = testing::internal::GetCapturedStderr();
  // The pieces around ESC and BEL are looked for separately, so the test does not fix what is
  // printed in place of those two bytes.
  for (const char* part : {"title", "]0;T", " and\ttab\nnext line\n"})
    EXPECT_NE(printed.find(part), std::string::npos) << part;
  // The cast matters where char is signed: a byte of 0x80 or more would otherwise be negative and
  // fail the comparison.
  for (char c : printed) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') << printed;
  // The log keeps the raw bytes, and it has the line twice because the run with the workspace
  // loaded was logged too, though it printed nothing.
  EXPECT_EQ(ReadFile("console.log"), std::string(line) + "\n" + line + "\n");

  auto message = reinterpret_cast<MessageRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_MESSAGE));
  testing::internal::CaptureStderr();
  // With no user to answer, the message goes to standard error bare, while the log line carries
  // the "MESSAGE: " prefix.
  message("Nolva!: Order is checked out to CN=Ann", 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Nolva!: Order is checked out to CN=Ann\n");
  EXPECT_NE(ReadFile("console.log").find("MESSAGE: Nolva!: Order is checked out to CN=Ann\n"), std::string::npos);
}

TEST_F(RuntimeTest, ServiceRoutinesFollowTheSwitches) {
  auto user_break = reinterpret_cast<BreakRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_BREAK));
  ASSERT_NE(user_break, nullptr);
  EXPECT_EQ(user_break(), 0);
  // The routine pointer fetched earlier sees the new switch value, so callers may keep the pointer
  // and poll it.
  RivovTestSetBreak(1);
  EXPECT_NE(user_break(), 0);

  // The first argument makes the routine available and the second is the answer it gives, here 7.
  // With 0 first, the lookup below answers null, so callers must test the pointer before calling.
  RivovTestSetMessageRoutine(1, 7);
  auto message = reinterpret_cast<MessageRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_MESSAGE));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message("Check in?", 5), 7);
  EXPECT_EQ(ReadFile("console.log"), "MESSAGE: Check in?\n");
  RivovTestSetMessageRoutine(0, 0);
  EXPECT_EQ(ServiceRoutineGet(SERVICE_ROUTINE_MESSAGE), nullptr);
  EXPECT_EQ(ServiceRoutineGet(4), nullptr);

  EXPECT_EQ(WorkspaceLibraryLoaded(), 0);
  RivovTestSetWorkspaceLoaded(1);
  EXPECT_EQ(WorkspaceLibraryLoaded(), 1);
}

TEST_F(RuntimeTest, TaskNameComesFromTheProgram) {
  // The task is the program's base name without directory, quotes, extension or arguments, less
  // its first character, in upper case. "nhttp" gives "HTTP", but the first letter goes whatever
  // it is, so "server" gives "ERVER" and the one-letter "x" gives an empty name.
  const struct {
    const char* command_line;
    const char* task;
  } cases[] = {
      {"/opt/rivov/server -c", "ERVER"},
      {"\"C:\\Rivov Client\\nlrivov.exe\" -x", "LRIVOV"},
      {"namgr.exe -e db.nsf", "AMGR"},
      {"nhttp", "HTTP"},
      {"rivov2", "IVOV2"},
      {"x", ""},
  };
  for (const auto& c : cases) {
    RivovTestSetCommandLine(c.command_line);
    EXPECT_EQ(TaskName(), c.task) << c.command_line;
  }
  char line[64];
  RivovTestSetCommandLine("namgr -e db.nsf");
  // The length leaves out the terminating NUL: 5 for "namgr", 3 for " -e" and 7 for " db.nsf" make
  // 15.
  EXPECT_EQ(CommandLineGet(line, sizeof line), 15);
  EXPECT_STREQ(line, "namgr -e db.nsf");
  RivovTestSetCommandLine(nullptr);
  EXPECT_FALSE(TaskName().empty());  // this test program's own name
}

TEST_F(RuntimeTest, KitTypeAndUserName) {
  EXPECT_EQ(KitType(), KIT_TYPE_CLIENT);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(UserName().rfind("CN=", 0), 0u);
  ASSERT_EQ(EnvironmentSetText("ServerName", "CN=Hub/O=Org"), NOERROR);
  // Once the kit type is server, the user name is taken from ServerName instead of the client's
  // own name.
  ASSERT_EQ(EnvironmentSetInt("KitType", KIT_TYPE_SERVER), NOERROR);
  EXPECT_EQ(KitType(), KIT_TYPE_SERVER);
  EXPECT_EQ(UserName(), "CN=Hub/O=Org");
  // The test's user name takes precedence over the ServerName setting, which is still in place
  // here.
  RivovTestSetUserName("CN=Ann Lee/O=Org");
  char name[260];
  EXPECT_EQ(GetCurrentUserName(name, sizeof name), 16);
  EXPECT_STREQ(name, "CN=Ann Lee/O=Org");
}

TEST_F(RuntimeTest, SignalTableAnswersThePreviousHandler) {
  SignalHandler first = [](int) {};
  SignalHandler second = [](int) {};
  EXPECT_EQ(SignalHandlerSet(15, first), nullptr);
  EXPECT_EQ(SignalHandlerSet(15, second), first);
  // Passing null clears the slot and still answers the handler it held, so nothing stays
  // registered for signal 15.
  EXPECT_EQ(SignalHandlerSet(15, nullptr), second);
}

TEST_F(RuntimeTest, ExportsCanBeHidden) {
  EXPECT_EQ(SubstituteExportHidden("NSFNoteLSCompileExt"), 0);
  RivovTestHideExport("NSFNoteLSCompileExt", 1);
  EXPECT_EQ(SubstituteExportHidden("NSFNoteLSCompileExt"), 1);
  // The match is on the whole name: hiding the longer export leaves this one, which is its prefix,
  // visible.
  EXPECT_EQ(SubstituteExportHidden("NSFNoteLSCompile"), 0);
  RivovTestHideExport("NSFNoteLSCompileExt", 0);
  EXPECT_EQ(SubstituteExportHidden("NSFNoteLSCompileExt"), 0);
  EXPECT_EQ(SubstituteExportHidden(nullptr), 0);
}

TEST_F(RuntimeTest, IdFilesSwitchTheProcessIdentity) {
  ASSERT_EQ(IdFileCreate(Path("ann.id").c_str(), "CN=Ann Lee/O=Org", "secret"), NOERROR);
  ASSERT_EQ(IdFileCreate("server.id", "CN=Hub/O=Org", ""), NOERROR);  // in the data directory
  // The password must not be readable in the file, and the mode check below allows only the owner
  // to read or write it.
  EXPECT_EQ(ReadFile("ann.id").find("secret"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(Path("ann.id").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A wrong password is refused without taking over the file's name.
  EXPECT_EQ(SECKFMSwitchToIDFile(Path("ann.id").c_str(), "wrong"), STATUS_ID_FILE_PASSWORD);
  EXPECT_NE(UserName(), "CN=Ann Lee/O=Org");
  SECAttachToID();
  ASSERT_EQ(SECKFMSwitchToIDFile(Path("ann.id").c_str(), "secret"), NOERROR);
  EXPECT_EQ(UserName(), "CN=Ann Lee/O=Org");

  // The root ID is the one KeyfileName points to, so reattaching fails until that is set. Its bare
  // file name is then found in the data directory.
  EXPECT_EQ(SECReattachToRootID(), STATUS_NO_KEY_FILE);
  ASSERT_EQ(EnvironmentSetText("KeyfileName", "server.id"), NOERROR);
  ASSERT_EQ(SECReattachToRootID(), NOERROR);
  EXPECT_EQ(UserName(), "CN=Hub/O=Org");
  ASSERT_EQ(REGSwitchToID(Path("ann.id").c_str(), "secret"), NOERROR);
  EXPECT_EQ(UserName(), "CN=Ann Lee/O=Org");
}

// A check answers the file's name or the switch's status and leaves the identity alone.
TEST_F(RuntimeTest, IdFileVerifyChecksWithoutSwitching) {
  ASSERT_EQ(IdFileCreate(Path("ann.id").c_str(), "CN=Ann Lee/O=Org", "secret"), NOERROR);
  ASSERT_EQ(IdFileCreate(Path("hub.id").c_str(), "CN=Hub/O=Org", ""), NOERROR);
  // Starting as Hub makes an unwanted switch visible: a check of ann.id that changed the identity
  // would show Ann Lee in the loop.
  ASSERT_EQ(SECKFMSwitchToIDFile(Path("hub.id").c_str(), ""), NOERROR);
  WriteFile("bad.id", "not an id file\n");
  struct Case {
    const char* file;
    const char* password;
    STATUS status;
    const char* name;
  };
  const Case cases[] = {
      {"ann.id", "secret", NOERROR, "CN=Ann Lee/O=Org"},
      {"ann.id", "wrong", STATUS_ID_FILE_PASSWORD, ""},
      {"bad.id", "secret", STATUS_ID_FILE_INVALID, ""},
      {"missing.id", "secret", STATUS_ID_FILE_INVALID, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(" ") + c.password);
    char name[64] = {};
    EXPECT_EQ(IdFileVerify(Path(c.file).c_str(), c.password, name, sizeof name), c.status);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(UserName(), "CN=Hub/O=Org");
  }
  // Seven bytes hold six characters and the NUL, so the name is cut to "CN=Ann" and the check
  // still answers NOERROR.
  char cut[7] = {};
  ASSERT_EQ(IdFileVerify(Path("ann.id").c_str(), "secret", cut, sizeof cut), NOERROR);
  EXPECT_STREQ(cut, "CN=Ann");
}

TEST_F(RuntimeTest, DamagedIdFilesAreRefused) {
  ASSERT_EQ(IdFileCreate(Path("good.id").c_str(), "CN=Ann/O=Org", "pw"), NOERROR);
  const std::string good = ReadFile("good.id");
  // The cases are an empty file, foreign text, a file cut in half, a zero round count, a hash that
  // is not hexadecimal and an oversized file. The spliced ones rely on "rounds=" standing before
  // "hash=" in a good file.
  const std::string damaged[] = {
      "",
      "not an id file\n",
      good.substr(0, good.size() / 2),
      good.substr(0, good.find("rounds=")) + "rounds=0\n" + good.substr(good.find("hash=")),
      good.substr(0, good.find("hash=")) + "hash=zz\n",
      std::string(5000, 'x'),
  };
  for (const std::string& text : damaged) {
    WriteFile("bad.id", text);
    EXPECT_EQ(SECKFMSwitchToIDFile(Path("bad.id").c_str(), "pw"), STATUS_ID_FILE_INVALID) << text;
  }
  EXPECT_EQ(SECKFMSwitchToIDFile(Path("missing.id").c_str(), "pw"), STATUS_ID_FILE_INVALID);
  // A line break in the name would add a second name= line to the file, so creation refuses it.
  EXPECT_EQ(IdFileCreate(Path("x.id").c_str(), "CN=A\nname=CN=B", "pw"), STATUS_ARGUMENT_INVALID);
}

TEST_F(RuntimeTest, EveryPlatformStatusHasAText) {
  const STATUS statuses[] = {259,  263,  274,  275,  413,  421,  462,  540,  546,  549,  551,
                             572,  575,  578,  582,  601,  693,  785,  1028, 1060, 1131, 1173,
                             1196, 1281, 1283, 1286, 1292, 1315, 1333, 1338, 2051, 2055, 3431,
                             4101, 6402, 8209, 12051};
  char text[256];
  for (STATUS status : statuses) EXPECT_GT(StatusTextLoad(0, status, text, sizeof text), 0) << status;
  for (STATUS status = 4240; status <= 4252; ++status)
    EXPECT_GT(StatusTextLoad(0, status, text, sizeof text), 0) << status;

  // The two high bits set here do not belong to the code, so the lookup must ignore them and find
  // the same text.
  const uint16_t length = StatusTextLoad(0, STATUS_ITEM_NOT_FOUND | 0x8000 | 0x4000, text, sizeof text);
  EXPECT_STREQ(text, "Item not found");
  EXPECT_EQ(length, 14);
  // A buffer of 5 takes four characters and the NUL, and the length answered is that of the cut
  // text.
  EXPECT_EQ(StatusTextLoad(0, STATUS_ITEM_NOT_FOUND, text, 5), 4);
  EXPECT_STREQ(text, "Item");
  // An unknown code answers 0 and also empties the buffer, which still held "Item" from the call
  // before.
  EXPECT_EQ(StatusTextLoad(0, 4279, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

// The installer's services: exec-and-wait over a whole process tree, the process scan,
// the install session, the library header probe and window enumeration.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "child_process.h"
#include "foreign_windows.h"
#include "library_header_bytes.h"
#include "test_folder.h"
#include "win/installer_session.h"
#include "win/jobs.h"
#include "win/library_header.h"
#include "win/text.h"
#include "windows.h"
#include "tlhelp32.h"

namespace {

using ::testing::ElementsAre;

// The installer's answer for Yes (IDYES).
constexpr int kYes = 6;

TEST(ExecuteAndWait, ReturnsOnlyAfterTheGrandchildHasEnded) {
  TestFolder folder{"XDG_RUNTIME_DIR"};
  const std::string marker = (folder.path() / "written by grandchild").string();
  // 99 is a code the helper does not return, so a result that was never written would show.
  DWORD exitCode = 99;
  // Program and marker are each quoted, because the marker's name holds blanks and would otherwise
  // split into several arguments.
  const std::u16string command = win::ToUtf16("\"" + ProgramBeside("host_helper") + "\" grandchild \"" + marker + "\"");
  ASSERT_EQ(win::ExecuteAndWait(command, exitCode), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(std::filesystem::exists(marker));  // the grandchild writes it 300 ms after its parent ended

  // The return value tells only whether the program could be run; the helper's own failure, 2 for
  // an unknown command, arrives in exitCode.
  ASSERT_EQ(win::ExecuteAndWait(win::ToUtf16(ProgramBeside("host_helper") + " unknown-command"), exitCode),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(exitCode, 2u);
  EXPECT_EQ(win::ExecuteAndWait(u"/nonexistent/program --flag", exitCode), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A line of blanks names no program, which is a bad parameter and not a missing file.
  EXPECT_EQ(win::ExecuteAndWait(u"   ", exitCode), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Descendants that leave the program's process group and session are still awaited: each
// writes its marker only after the program has ended.
TEST(ExecuteAndWait, AwaitsDescendantsThatLeaveTheGroup) {
  TestFolder folder{"XDG_RUNTIME_DIR"};
  // In the first case the program ends at once and its descendant writes after one second; in the
  // second it ends after one second with 3 and the descendant writes after two. The code must be
  // the program's own, not that of the descendant that ended last.
  struct Case {
    const char* script;  // sh script; %s: the marker's path
    DWORD exitCode;
  } cases[] = {
      {"setsid sh -c 'sleep 1; touch \\\"%s\\\"' & exit 0", 0},
      {"setsid sh -c 'sleep 2; touch \\\"%s\\\"' & sleep 1; exit 3", 3},
  };
  for (const auto& c : cases) {
    const std::string marker = (folder.path() / ("marker of " + std::to_string(c.exitCode))).string();
    char script[512];
    // The script goes inside the quotes of sh -c "...", so its own quotes carry a backslash.
    // Splitting the command line removes it, and the inner shell sees the marker's path in plain
    // quotes, which its blanks need.
    std::snprintf(script, sizeof script, c.script, marker.c_str());
    DWORD exitCode = 99;
    ASSERT_EQ(win::ExecuteAndWait(win::ToUtf16(std::string("sh -c \"") + script + "\""), exitCode),
              static_cast<DWORD>(ERROR_SUCCESS)) << script;
    EXPECT_TRUE(std::filesystem::exists(marker)) << script;
    EXPECT_EQ(exitCode, c.exitCode) << script;
  }
}

TEST(ExecuteAndWait, StopsWaitingAtTheTimeLimit) {
  DWORD exitCode = 99;
  // The shell ends at once with 0, but its descendant sleeps 3 seconds against a limit of 300 ms.
  // On a timeout exitCode stays untouched, hence the 99 below.
  EXPECT_EQ(win::ExecuteAndWait(u"sh -c \"setsid sleep 3 & exit 0\"", exitCode, 300), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_EQ(exitCode, 99u);
  // A limit that is not reached changes nothing: the call returns when the program ends and
  // delivers its code.
  EXPECT_EQ(win::ExecuteAndWait(u"sh -c \"exit 4\"", exitCode, 5000), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(exitCode, 4u);
}

// The exit code comes from the process that waits, not from reaping it: a caller that
// ignores SIGCHLD (its children are never waited for) still gets it.
TEST(ExecuteAndWait, AnswersTheRealExitCodeWhenTheCallerIgnoresItsChildren) {
  struct sigaction ignore {}, previous {};
  // With SIGCHLD ignored the kernel reaps children itself, so a waitpid in this process could not
  // deliver their status.
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGCHLD, &ignore, &previous), 0);
  DWORD exitCode = 99, failed = 99;
  const DWORD status = win::ExecuteAndWait(u"sh -c \"exit 5\"", exitCode);
  const DWORD missing = win::ExecuteAndWait(u"/nonexistent/program", failed);
  // Both calls are made before the old handling returns, and the results are checked only after
  // that, so no check runs with the signal still ignored.
  sigaction(SIGCHLD, &previous, nullptr);
  EXPECT_EQ(status, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(exitCode, 5u);
  EXPECT_EQ(missing, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(ExecuteAndWait, AFileThatIsNoProgramIsABadFormat) {
  TestFolder folder{"XDG_RUNTIME_DIR"};
  // The first file may be executed but holds no program format; the second has no execute
  // permission, which must be reported as denied access and not as a bad format.
  struct Case {
    const char* name;
    std::filesystem::perms perms;
    DWORD error;
  } cases[] = {
      {"notes.txt", std::filesystem::perms::owner_all, ERROR_BAD_EXE_FORMAT},
      {"plain.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    const auto file = folder.path() / c.name;
    std::ofstream(file) << "just text, no program\n";
    std::filesystem::permissions(file, c.perms);
    DWORD exitCode = 99;
    EXPECT_EQ(win::ExecuteAndWait(win::ToUtf16("\"" + file.string() + "\" --flag"), exitCode), c.error) << c.name;
    // Nothing was started, so the exit code must keep its old value.
    EXPECT_EQ(exitCode, 99u) << c.name;
  }
}

TEST(ExecuteAndWait, CommandLinesSplitAsWindowsDoes) {
  // A backslash is an ordinary character unless a quote follows the run, so c\\d keeps both.
  // Before a quote, two backslashes become one and the quote still opens or closes: a\\"b c" gives
  // the single argument a\b c. A backslash directly before a quote makes it literal, and "" is an
  // argument of its own, though empty.
  struct Case {
    const char16_t* line;
    std::vector<std::string> arguments;
  } cases[] = {
      {u"prog a  b", {"prog", "a", "b"}},
      {u"\"C:\\Program Files\\x.exe\" /q", {"C:\\Program Files\\x.exe", "/q"}},
      {u"prog \"a \\\"quoted\\\" word\" c\\\\d", {"prog", "a \"quoted\" word", "c\\\\d"}},
      {u"prog \"\" end", {"prog", "", "end"}},
      {u"prog a\\\\\"b c\"", {"prog", "a\\b c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(win::SplitCommandLine(c.line), c.arguments) << win::ToUtf8(c.line);
}

TEST(ProcessScan, FindsAChildByTheNameItWasStartedBy) {
  TestFolder folder{"XDG_RUNTIME_DIR"};
  const auto link = folder.path() / "rivov2.exe";
  // Started through this link, the child must be listed as rivov2.exe and not under the name of
  // the link's target.
  std::filesystem::create_symlink(ProgramBeside("host_helper"), link);
  ChildProcess child({link.string(), "hold-mutex", "scan"});
  // The helper prints "ready" only once it runs, so the scan cannot come before the program has
  // started.
  ASSERT_EQ(child.ReadLine(), "ready");

  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32W entry{};
  // The caller states the structure's size before the first call; the scan refuses an entry whose
  // size is too small, as tested at the end.
  entry.dwSize = sizeof entry;
  int seen = 0;
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry), ++seen) {
    // Other test runs may have their own "rivov2.exe"; only our child is checked.
    if (entry.th32ProcessID != static_cast<DWORD>(child.pid())) continue;
    found = true;
    EXPECT_TRUE(win::EqualsNoCase(entry.szExeFile, u"RIVOV2.EXE"));
    EXPECT_EQ(entry.th32ParentProcessID, GetCurrentProcessId());
    EXPECT_GE(entry.cntThreads, 1u);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(found);
  // The list holds at least this process and its child.
  EXPECT_GT(seen, 1);
  entry.dwSize = 4;
  EXPECT_FALSE(Process32FirstW(snapshot, &entry));  // a caller that did not set the size
  EXPECT_TRUE(CloseHandle(snapshot));
}

TEST(InstallerSession, RecordsPropertiesAndMessagesAndAnswersFromItsScript) {
  win::InstallerSession session;
  session.SetProperty(u"CustomActionData", u"C:\\Rivov\\;C:\\Rivov\\Data\\");
  const MSIHANDLE install = session.handle();

  char16_t value[1024];
  DWORD length = 1024;
  ASSERT_EQ(MsiGetPropertyW(install, u"CustomActionData", value, &length), static_cast<UINT>(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(value, length), u"C:\\Rivov\\;C:\\Rivov\\Data\\");
  // On input the length is the buffer's size, and 4 is too small. On output it is the value's
  // length without the closing zero: 9 for the first path, 1 for the semicolon and 14 for the
  // second path make 24.
  length = 4;
  EXPECT_EQ(MsiGetPropertyW(install, u"CustomActionData", value, &length), static_cast<UINT>(ERROR_MORE_DATA));
  EXPECT_EQ(length, 24u);
  // The call above overwrote length, so it is set to the buffer's size again.
  length = 1024;
  // A property that was never set is no error: it reads as empty text.
  EXPECT_EQ(MsiGetPropertyW(install, u"Missing", value, &length), static_cast<UINT>(ERROR_SUCCESS));
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(MsiSetPropertyW(install, u"RIVOVRUNNING", u"YES"), static_cast<UINT>(ERROR_SUCCESS));
  EXPECT_EQ(session.Property(u"RIVOVRUNNING"), u"YES");

  // Just one answer is scripted, so the second question below falls back to 0.
  session.ScriptAnswers({kYes});
  const auto send = [&](DWORD type, const char16_t* text) {
    const MSIHANDLE record = MsiCreateRecord(1);
    // Field 0 is the format and [1] in it stands for field 1, so the message arrives as the plain
    // text.
    MsiRecordSetStringW(record, 0, u"[1]");
    MsiRecordSetStringW(record, 1, text);
    const int answer = MsiProcessMessage(install, static_cast<INSTALLMESSAGE>(type), record);
    // The record is closed before the session's messages are read, so the session must hold the
    // text itself.
    MsiCloseHandle(record);
    return answer;
  };
  // This message goes to the log and must not use up the scripted answer, which the next one
  // receives.
  EXPECT_EQ(send(0x04000000, u"Looking for running clients"), 0);
  EXPECT_EQ(send(0x03000024, u"Close the client now?"), kYes);
  EXPECT_EQ(send(0x03000030, u"The client is still running."), 0);  // the script has run out
  EXPECT_THAT(session.LogLines(), ElementsAre(u"Looking for running clients"));
  ASSERT_EQ(session.Messages().size(), 3u);
  EXPECT_EQ(session.Messages()[1].type, 0x03000024u);
  EXPECT_EQ(session.Messages()[1].text, u"Close the client now?");

  // 12345 was never handed out as a handle; a bad record gives -1 here, and a bad session gives an
  // error code below.
  EXPECT_EQ(MsiProcessMessage(install, INSTALLMESSAGE_INFO, 12345), -1);
  EXPECT_EQ(MsiGetPropertyW(12345, u"X", value, &length), static_cast<UINT>(ERROR_INVALID_HANDLE));
}

TEST(LibraryHeader, WordSizeOfPeAndElfImagesAndNothingForDamagedBytes) {
  // An empty answer means that the word size cannot be told. The offset 0xFFFFFFF0 guards against
  // wrapping: adding 0x18 to it in 32 bits gives 8, which would look like a place inside the
  // bytes. The case without a signature changes one byte of an otherwise valid header, so only the
  // signature check can reject it.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* answer;
  } cases[] = {
      {"PE i386", PeHeader(0x014C), "32"},
      {"PE x86-64", PeHeader(0x8664), "64"},
      {"ELF 32", ElfHeader(1), "32"},
      {"ELF 64", ElfHeader(2), "64"},
      {"PE other machine", PeHeader(0x01C4), ""},
      {"PE offset past the bytes", PeHeader(0x8664, 0xFFFFFFF0), ""},
      {"PE machine cut off", PeHeader(0x8664, 0x1FC), ""},
      {"MZ without the offset", {'M', 'Z', 0, 0}, ""},
      {"no PE signature", [] { auto b = PeHeader(0x8664); b[0x80] = 'N'; return b; }(), ""},
      {"ELF bad class", ElfHeader(3), ""},
      {"ELF cut off", {0x7F, 'E', 'L', 'F'}, ""},
      {"empty", {}, ""},
      {"text", {'h', 'e', 'l', 'l', 'o'}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(win::LibraryWordSize(c.bytes), c.answer) << c.what;
  // The platform library as built here.
  EXPECT_EQ(win::LibraryFileWordSize(ProgramBeside("libwin.so")), "64");
  EXPECT_EQ(win::LibraryFileWordSize(ProgramBeside("no such library.dll")), "");
}

TEST(WindowList, ForeignWindowsAreEnumeratedAskedToCloseAndGone) {
  ForeignWindows foreign;
  // The 2 is the number of existence checks the window still passes after it was asked to close,
  // as the count below shows.
  const HWND client = foreign.Add(4242, u"SWT_Window0", 2);
  const HWND other = foreign.Add(4242, u"SunAwtFrame");
  const HWND stubborn = foreign.Add(5151, u"swt_window0", ForeignWindows::kNeverCloses);

  struct Search {
    DWORD processId;
    std::vector<HWND> found;
  } search{4242, {}};
  // The callback is a plain function pointer and cannot capture, so the search travels through the
  // LPARAM. Returning TRUE keeps the enumeration going, so both windows of process 4242 are
  // collected and that of 5151 is left out.
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        if (processId == s->processId) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  EXPECT_THAT(search.found, ElementsAre(client, other));

  EXPECT_TRUE(win::RequestWindowClose(client));
  // True means only that the request was delivered; this window stays open all the same.
  EXPECT_TRUE(win::RequestWindowClose(stubborn));
  EXPECT_THAT(foreign.CloseRequests(), ElementsAre(client, stubborn));
  // The client exists at the first two checks and is gone at the third, which leaves checks at 2.
  // The limit of 15 ends the loop if the window never goes away.
  int checks = 0;
  while (win::WindowExists(client) && checks < 15) ++checks;
  EXPECT_EQ(checks, 2);
  EXPECT_TRUE(win::WindowExists(stubborn));
  // For a window that is gone, a new request fails and the owner's thread id is 0.
  EXPECT_FALSE(win::RequestWindowClose(client));
  EXPECT_EQ(GetWindowThreadProcessId(client, nullptr), 0u);
}

}  // namespace

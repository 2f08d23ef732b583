// The analysis's host callback: which log lines become boxes, each progress request on the
// analysis's own window, the workspace's wait cursor around the window, and the scripted
// runs leaving the callback slots empty on every way out.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "afxdriver.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "progress/AnalysisHostUICallback.h"
#include "progress/DBQORDNProgress.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"
#include "scripted/ScriptedAnalysis.h"

namespace qord_callback_test {
namespace {

HUIVALUE Text(const char* text) { return reinterpret_cast<HUIVALUE>(text); }

class AnalysisCallback : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { RivovTestSetWorkspaceLoaded(1); }  // boxes are the framework's own
  void TearDown() override {
    RivovTestSetWorkspaceLoaded(0);
    EXPECT_EQ(m_driver.Finish(), "");
    ClearHostUICallback();
  }
  CScriptedDriver m_driver;
};

// Lines below errors are dropped; an error line, or a box asked for, is shown (answered here).
TEST_F(AnalysisCallback, ErrorLinesBecomeBoxes) {
  CKRVHostUIScope host(AnalysisHostUICallback);
  const struct {
    uint16_t kind;
    HUIVALUE a;
    const char* text;
    bool shown;
  } cases[] = {
      {HUI_LOG, HUI_LEVEL_INFO, "just saying", false},
      {HUI_LOG, HUI_LEVEL_WARNING, "take care", false},
      {HUI_LOG, HUI_LEVEL_ERROR, "it failed", true},
      {HUI_MESSAGE_BOX, 0, "asked directly", true},
  };
  size_t shown = 0;
  for (const auto& c : cases) {
    if (c.shown) ++shown;
    if (c.shown) m_driver.ExpectBox(IDOK, std::u16string(c.text, c.text + std::strlen(c.text)));
    if (c.kind == HUI_LOG) {
      EXPECT_EQ(SendHostUI(c.kind, c.a, Text(c.text)), 0);
    } else {
      SendHostUI(c.kind, Text(c.text), HUI_BOX_OK);
    }
    EXPECT_EQ(m_driver.Boxes().size(), shown) << c.text;
  }
}

// Each progress kind on the window; the wait cursor is switched on and off once each with
// the workspace library loaded, and not at all without it.
TEST_F(AnalysisCallback, ProgressOnTheAnalysisWindow) {
  for (const bool workspace : {true, false}) {
    SCOPED_TRACE(workspace);
    RivovTestSetWorkspaceLoaded(workspace);
    RivovTestWaitCursorCalls(nullptr, nullptr, 1);
    const HUIVALUE window = AnalysisHostUICallback(HUI_PROGRESS_OPEN, 1, Text("Scanning Analysis..."));
    ASSERT_NE(window, 0);
    CDialogHandle dialog(reinterpret_cast<CDBQORDNProgress*>(window)->GetSafeHwnd());
    EXPECT_EQ(dialog.TemplateId(), static_cast<UINT>(IDD_QORD_PROGRESS));
    EXPECT_EQ(dialog.Text(IDC_QORD_PROGRESS_TITLE), u"Scanning Analysis...");
    EXPECT_EQ(dialog.Text(IDC_QORD_PROGRESS_NOTE), u"");
    const struct {
      uint16_t kind;
      HUIVALUE b;
      int position;
    } steps[] = {
        {HUI_PROGRESS_RANGE, 10, 0},
        {HUI_PROGRESS_POS, 4, 4},
        {HUI_PROGRESS_STEP, 0, 5},
    };
    for (const auto& step : steps) {
      EXPECT_EQ(AnalysisHostUICallback(step.kind, window, step.b), 0);
      EXPECT_EQ(dialog.ProgressPos(IDC_QORD_PROGRESS_BAR), step.position) << step.kind;
    }
    AnalysisHostUICallback(HUI_PROGRESS_TEXT1, window, Text("Updating Analysis..."));
    AnalysisHostUICallback(HUI_PROGRESS_TEXT2, window, Text("Order"));
    EXPECT_EQ(dialog.Text(IDC_QORD_PROGRESS_TITLE), u"Updating Analysis...");
    EXPECT_EQ(dialog.Text(IDC_QORD_PROGRESS_NOTE), u"Order");
    int enables = -1, disables = -1;
    RivovTestWaitCursorCalls(&enables, &disables, 0);
    EXPECT_EQ(enables, workspace ? 1 : 0);
    EXPECT_EQ(disables, 0);
    EXPECT_EQ(AnalysisHostUICallback(HUI_PROGRESS_CLOSE, window, 0), 0);
    RivovTestWaitCursorCalls(&enables, &disables, 1);
    EXPECT_EQ(enables, workspace ? 1 : 0);
    EXPECT_EQ(disables, workspace ? 1 : 0);
  }
  // Requests on no window are ignored.
  for (uint16_t kind : {HUI_PROGRESS_RANGE, HUI_PROGRESS_STEP, HUI_PROGRESS_TEXT2, HUI_PROGRESS_CLOSE})
    EXPECT_EQ(AnalysisHostUICallback(kind, 0, 0), 0);
}

HUIVALUE Sentinel(uint16_t, HUIVALUE, HUIVALUE) { return 0; }

// Whatever a scripted run meets, it leaves no callback behind.
TEST_F(AnalysisCallback, ScriptedRunsLeaveTheSlotsEmpty) {
  std::filesystem::copy_file(ANALYSIS_TEMPLATE_FILE, data_dir_.File("trelqord.ntf"));
  std::filesystem::copy_file(SAMPLE_RULES_FILE, data_dir_.File("qordrules.nsf"));
  DbClose(rivov::testkit::CreateDatabase("source.nsf", "Source"));
  const struct {
    const char* name;
    const char* source;
    const char* rules;
    uint32_t flags;
    bool audit;
  } cases[] = {
      {"analysis", "source.nsf", "", 0, false},
      {"analysis of a missing source", "missing.nsf", "", 0, false},
      {"audit, silent, missing source", "missing.nsf", "qordrules.nsf", QORD_SCRIPT_SILENT, true},
      {"audit, missing rules", "source.nsf", "missing.nsf", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallHostUICallback(Sentinel);
    if (c.audit && !(c.flags & QORD_SCRIPT_SILENT)) m_driver.ExpectBox(IDOK, u"missing.nsf");
    ScriptedAnalysisRequest request;
    request.sourcePath = c.source;
    request.analysisPath = "analysis.nsf";
    request.rulesPath = c.rules;
    request.outputPath = "output.nsf";
    request.flags = c.flags;
    if (c.audit) {
      RunScriptedAnalysisAndAudit(request);
    } else {
      RunScriptedAnalysis(request);
    }
    EXPECT_EQ(HostUICallback, nullptr);
    EXPECT_EQ(HostUICallbackWithData, nullptr);
    EXPECT_EQ(HostUIUserData, nullptr);
  }
}

}  // namespace
}  // namespace qord_callback_test

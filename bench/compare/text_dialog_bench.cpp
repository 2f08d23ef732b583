// Opening the text compare dialog (alignment, styling and both panes filled line by line)
// against the least any pane fill costs: the same shown text appended in one call.
#include <cstdlib>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "baseline_ratio.h"
#include "compare/dialogs/CompareDialogIds.h"
#include "compare/dialogs/DIFFNTextDialog.h"
#include "compare/dialogs/DIFFRichEditCtrl.h"
#include "compare/lines/PropertyLineList.h"
#include "core/controls/DialogUtilities.h"
#include "core/string/WideText.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kLines = 50000;
constexpr int kChangedEvery = 100;  // 1% of the lines differ

// Two sides of property lines as node data write them: a property every line, nested up
// to two levels, with one line in a hundred changed on the right.
struct Sides {
  std::vector<std::string> left, right;
  std::vector<const char*> leftLines, rightLines;
  std::string shownLeft;  // the left pane's text as the dialog shows it, in UTF-8
};

const Sides& TheSides() {
  static const Sides sides = [] {
    Sides s;
    for (int i = 0; i < kLines; ++i) {
      const std::string indent(static_cast<size_t>(i % 3) * PROPERTY_INDENT_BLANKS, ' ');
      const std::string line = indent + PROPERTY_LINE_MARKER + "Label " + std::to_string(i % 97) + LABEL_END_MARKER;
      s.left.push_back(line + "value " + std::to_string(i));
      s.right.push_back(line + (i % kChangedEvery == kChangedEvery / 2 ? "changed " : "value ") + std::to_string(i));
    }
    for (int i = 0; i < kLines; ++i) {
      s.leftLines.push_back(s.left[i].c_str());
      s.rightLines.push_back(s.right[i].c_str());
      const std::u16string wide = TextToWideString(MakePaneLine(s.left[i].c_str(), 0).text.c_str());
      s.shownLeft += WideToUtf8String(wide.c_str(), -1);
    }
    return s;
  }();
  return sides;
}

void BM_AppendShownTextBaseline(benchmark::State& state) {
  const Sides& sides = TheSides();
  CDialog host;
  host.Create(IDD_DIFF_TEXT_COMPARE);
  CDIFFRichEditCtrl pane;
  if (!pane.CreateOverControl(IDC_DIFF_LEFT_PANE, &host)) {
    state.SkipWithError("no pane");
    return;
  }
  for (auto _ : state) {
    pane.BeginFill();
    pane.SendScintilla(SCI_APPENDTEXT, sides.shownLeft.size(), reinterpret_cast<sptr_t>(sides.shownLeft.data()));
    pane.EndFill();
    benchmark::DoNotOptimize(pane.SendScintilla(SCI_GETLENGTH));
  }
  host.DestroyWindow();
}
BENCHMARK(BM_AppendShownTextBaseline)->Unit(benchmark::kMillisecond);

void BM_OpenTextDialog(benchmark::State& state) {
  const Sides& sides = TheSides();
  CScriptedDriver driver;
  for (auto _ : state) {
    CDIFFNTextDialog dialog(sides.leftLines.data(), kLines, sides.rightLines.data(), kLines, CKRVString("Left"),
                            CKRVString("Right"), CKRVString("Left Db"), CKRVString("Right Db"));
    driver.ExpectDialog(IDD_DIFF_TEXT_COMPARE, [](CDialogHandle& d) { d.Click(IDCANCEL); });
    benchmark::DoNotOptimize(dialog.DoModal());
  }
  if (!driver.Finish().empty()) state.SkipWithError("the dialog did not run as scripted");
}
BENCHMARK(BM_OpenTextDialog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  rivov::testkit::ScopedDataDir dataDir;  // the dialog keeps its fonts in the suite's settings
  const bench::Comparison comparisons[] = {{"BM_OpenTextDialog", "BM_AppendShownTextBaseline"}};
  bench::Initialize(&argc, argv);
  return bench::RunAndCompare(comparisons);
}

// Costs of the window layer's routing and list filling, each beside a baseline.
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "afxwin.h"

namespace {

// Entries of the list benchmarks.
constexpr int kEntries = 1000;

// Direct and OnAdd do the same addition on the same counter, so the two benchmarks differ in how
// the call gets there, not in the work done.
class CCounter : public CWnd {
 public:
  LRESULT count = 0;
  // Never inlined: the baseline is a real call, as a message handler's is.
  [[gnu::noinline]] virtual LRESULT Direct(WPARAM wParam, LPARAM lParam) { return count += (LRESULT)wParam + lParam; }

 protected:
  afx_msg LRESULT OnAdd(WPARAM wParam, LPARAM lParam) { return count += (LRESULT)wParam + lParam; }
  DECLARE_MESSAGE_MAP()
};

// The number must equal the one BM_SendMessageThroughMap sends; with another, the message would
// not reach OnAdd.
BEGIN_MESSAGE_MAP(CCounter, CWnd)
  ON_MESSAGE(WM_APP + 7, &CCounter::OnAdd)
END_MESSAGE_MAP()

CCounter& Counter() {
  // Created on first use and never deleted, so the window stays available to the benchmarks, both
  // as message target and as parent of the controls.
  static CCounter* counter = [] {
    auto* c = new CCounter;
    c->CreateEx(0, u"BenchCounter", u"", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0);
    return c;
  }();
  return *counter;
}

std::vector<std::u16string> Texts() {
  std::vector<std::u16string> texts;
  // 7919 shares no factor with 1000, so each number from 0 to 999 occurs once, out of order: 0,
  // 919, 838, 757 and so on. The sorted controls thus receive distinct entries that still need
  // sorting.
  for (int i = 0; i < kEntries; ++i) texts.push_back(u"entry " + CString::FromInt((i * 7919) % kEntries).str());
  return texts;
}

// The pointer is hidden from the optimiser and the counter is written back every time, so
// the loop keeps one call per iteration.
void BM_DirectCallBaseline(benchmark::State& state) {
  CCounter* counter = &Counter();
  benchmark::DoNotOptimize(counter);
  for (auto _ : state) {
    benchmark::DoNotOptimize(counter->Direct(1, 2));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DirectCallBaseline);

void BM_SendMessageThroughMap(benchmark::State& state) {
  HWND hwnd = Counter().GetSafeHwnd();
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(hwnd, WM_APP + 7, 1, 2));
}
BENCHMARK(BM_SendMessageThroughMap);

void BM_FillVectorBaseline(benchmark::State& state) {
  std::vector<std::u16string> texts = Texts();
  for (auto _ : state) {
    std::vector<std::u16string> copy;
    for (const std::u16string& t : texts) copy.push_back(t);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_FillVectorBaseline);

// Creating and destroying the control falls inside the timed loop, as building and freeing the
// vector does in the baseline; preparing the texts does not.
void FillControl(benchmark::State& state, LPCWSTR className, DWORD style, UINT addMessage) {
  std::vector<std::u16string> texts = Texts();
  HWND parent = Counter().GetSafeHwnd();
  for (auto _ : state) {
    HWND control = CreateWindowW(className, u"", WS_CHILD | style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    for (const std::u16string& t : texts) SendMessage(control, addMessage, 0, reinterpret_cast<LPARAM>(t.c_str()));
    // Without this, the filled controls would pile up under the shared parent from one iteration
    // to the next.
    DestroyWindow(control);
  }
}

void BM_FillSortedListBox(benchmark::State& state) { FillControl(state, u"LISTBOX", LBS_SORT, LB_ADDSTRING); }
BENCHMARK(BM_FillSortedListBox)->Unit(benchmark::kMillisecond);

void BM_FillSortedComboBox(benchmark::State& state) { FillControl(state, u"COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT, CB_ADDSTRING); }
BENCHMARK(BM_FillSortedComboBox)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // These pairs carry no bound, and their names must match the registered functions.
  const bench::Comparison comparisons[] = {
      {"BM_SendMessageThroughMap", "BM_DirectCallBaseline"},
      {"BM_FillSortedListBox", "BM_FillVectorBaseline"},
      {"BM_FillSortedComboBox", "BM_FillVectorBaseline"}};
  return bench::Main(argc, argv, comparisons);
}

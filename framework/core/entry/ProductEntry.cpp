// The interactive run of a product and its launcher entry.
#include "core/entry/ProductEntry.h"

#include "core/about/SuiteLibraryProtocol.h"
#include "core/entry/GdiplusSession.h"
#include "core/entry/ProductRunGuard.h"
#include "core/entry/ProgressUICallback.h"
#include "core/hostui/MessageBoxes.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/opendb/OpenFileChooser.h"

namespace {

// The run's callback and its level; both are reset when the run ends, on every path.
class CProductCallbackScope {
 public:
  explicit CProductCallbackScope(int logThreshold) : m_scope(ProgressUICallback), m_previous(ProgressLogThreshold()) {
    SetProgressLogThreshold(logThreshold);
  }
  ~CProductCallbackScope() { SetProgressLogThreshold(m_previous); }
  CProductCallbackScope(const CProductCallbackScope&) = delete;
  CProductCallbackScope& operator=(const CProductCallbackScope&) = delete;

 private:
  CKRVHostUIScope m_scope;
  int m_previous;
};

void ShowMessageInBox(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
}

// The refusal of a second run: the framework's own box, the running one's slots untouched.
void ShowBusyBox(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  ShowMessageBox(text.GetText(), HUI_BOX_OK);
}

// The ping at the start of a run: true when the run goes on.
bool HookAllowsRun(const ProductEntryDescriptor& product) {
  const uint32_t status = EntryPing(product);
  if (status == MSG_HOOK_NOT_LOADED) {
    char warning[MESSAGE_TEXT_BUFFER];
    if (LoadMessageText(product.hook->missingMessage, warning, sizeof warning) == 0) {
      SendHostUI(HUI_LOG, HUI_LEVEL_ERROR, reinterpret_cast<HUIVALUE>(warning));
    }
    return true;
  }
  if (status) ShowMessageInBox(status);
  return status == 0;
}

// The bracket with the product's refusal of an empty path before `work`.
template <typename Work>
KRVSTATUS RunOnPath(const ProductEntryDescriptor& product, const char* path, Work work) {
  if (!path) path = "";
  return RunProductBracket(product, [&]() -> KRVSTATUS {
    if (*path == '\0' && product.emptyPathMessage) {
      ShowMessageInBox(product.emptyPathMessage);
      return 0;
    }
    return work(path);
  });
}

}  // namespace

int FillProductVersion(FileVersionRecord* record, const ProductEntryDescriptor& product) {
  win::FillFileVersionRecord(record, SUITE_EDITION, SUITE_PATCH, product.productName, SUITE_EDITION_TEXT,
                             SUITE_LEGAL_NOTICE);
  return 0;
}

uint32_t EntryPing(const ProductEntryDescriptor& product) {
  return product.hook ? PingHook(product.hook->marker) : 0;
}

KRVSTATUS RunProductBracket(const ProductEntryDescriptor& product, const std::function<KRVSTATUS()>& work) {
  CEntryScope entry(product.installServices);
  CProductRunGuard guard;
  if (product.busyMessage && !guard.Acquired()) {
    ShowBusyBox(product.busyMessage);
    return 0;
  }
  CGdiplusSession gdiplus;
  CProductCallbackScope callback(product.logThreshold);
  if (!HookAllowsRun(product)) return 0;
  return work();
}

KRVSTATUS RunProductFrame(const ProductEntryDescriptor& product, const char* path, NOTEID noteId,
                          ProductResult* result) {
  if (result) *result = ProductResult{};
  return RunOnPath(product, path, [&](const char* given) { return product.work(given, noteId, result); });
}

KRVSTATUS RunProductFrameOnSelection(const ProductEntryDescriptor& product, const char* path, DHANDLE noteIds) {
  return RunOnPath(product, path, [&](const char* given) { return product.workOnSelection(given, noteIds); });
}

void RunProductFromCommandLine(const ProductEntryDescriptor& product, const char16_t* commandLine) {
  CEntryScope entry(product.installServices);  // the open-database dialog is the library's too
  CKRVString path;
  if (OpenDatabaseFromArgument(commandLine, &path)) RunProductFrame(product, path.GetText(), 0, nullptr);
}

// nntvarix's one export: the Actions-menu entry point the Rivov client calls with its
// set-up, update and command requests.
#include <iterator>

#include "AddinMenu.h"
#include "common/CompareInParentTree.h"
#include "core/entry/EntryScope.h"
#include "language/services/RewriteServices.h"
#include "win/api.h"

namespace {

// The requests by number; any other request does nothing and answers 0.
uint32_t SetUp(void* record) { return AddinSetUp(static_cast<ADDINMENU_SETUP*>(record)); }
uint32_t Update(void* record) { return AddinUpdate(static_cast<const ADDINMENU_UPDATE*>(record)); }
uint32_t Command(void* record) {
  return AddinCommand(static_cast<const ADDINMENU_COMMAND*>(record), CompareInParentTree);
}
uint32_t (*const kRequests[])(void* record) = {SetUp, Update, Command};
static_assert(ADDIN_REQUEST_SETUP == 0 && ADDIN_REQUEST_UPDATE == 1 && ADDIN_REQUEST_COMMAND == 2);

}  // namespace

extern "C" WIN_EXPORT uint32_t AddinMenuProc(uint16_t request, void* record) {
  if (request >= std::size(kRequests) || !record) return ADDIN_DONE;
  CEntryScope entry(InstallRewriteServices);
  return kRequests[request](record);
}

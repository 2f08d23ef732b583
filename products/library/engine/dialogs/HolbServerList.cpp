/*
 * Gathers the server names first and only then empties and refills the combo box, so a second call
 * replaces the earlier entries instead of adding to them.
 */
#include "engine/dialogs/HolbServerList.h"

#include <vector>

#include "core/controls/WaitCursor.h"
#include "core/servers/KnownServers.h"
#include "core/string/WideText.h"
#include "engine/copy/HOLBDatabase.h"

void FillHolbServerCombo(CComboBox& combo) {
  CICPLWindowsWaitCursor waiting;
  std::vector<CKRVString> servers;
  ListMailServerConnections(&servers, true);
  servers.emplace_back(HOLB_LOCAL_SERVER);
  combo.ResetContent();
  for (const CKRVString& server : servers) combo.AddString(ToWideString(server).c_str());
}

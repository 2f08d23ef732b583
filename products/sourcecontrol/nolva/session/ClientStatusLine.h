// The Rivov client's status line: the platform's message routine in its status mode, used
// only inside the client (its workspace library loaded); elsewhere nothing is shown.
#pragma once
#include "core/messages/MessageTable.h"

void ShowClientStatus(KRVSTATUS message);
void ClearClientStatus();

// Shows a message for a scope and clears the line when the scope ends.
class ClientStatusScope {
 public:
  explicit ClientStatusScope(KRVSTATUS message) { ShowClientStatus(message); }
  ~ClientStatusScope() { ClearClientStatus(); }
  ClientStatusScope(const ClientStatusScope&) = delete;
  ClientStatusScope& operator=(const ClientStatusScope&) = delete;
};

// The server list the library manager's server choices offer: the servers of the mail
// server setting and the connection documents, then "Local" for this machine's data
// directory, filled under a wait cursor.
#pragma once
#include "afxwin.h"

void FillHolbServerCombo(CComboBox& combo);

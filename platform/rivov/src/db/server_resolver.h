// Where a server's databases live: a resolver maps a server name to the data root of
// this machine that holds them. The default knows only "" (this machine = the data
// directory); the address-book layer installs the real resolver at load time.
#pragma once
#include <string>

#include "rivov/types.h"

namespace rivov {

// Answers 0 and the data root, or 2051 / 2055 when the server cannot be reached.
using ServerResolver = STATUS (*)(const std::string& server, std::string* data_root);

// Installs `resolver` (nullptr = back to the default).
void SetServerResolver(ServerResolver resolver);
STATUS ResolveServer(const std::string& server, std::string* data_root);

}  // namespace rivov

// The product library of the launcher check: its Run entry writes the command line it was
// given to the file named by HOST_PRODUCT_OUTPUT.
#include <cstdlib>
#include <fstream>

#include "win/text.h"
#include "windows.h"

extern "C" __attribute__((visibility("default"))) void RunHostProduct(LPCWSTR commandLine) {
  if (const char* output = std::getenv("HOST_PRODUCT_OUTPUT")) std::ofstream(output) << win::ToUtf8(win::WideView(commandLine));
}

// Where the address book is: "NAMES" of rivov.ini, cut at its first comma.
#include "address_book.h"
#include "rivov/directory.h"
#include "rivov/environment.h"
#include "rivov/names.h"

namespace rivov {

std::string AddressBookPath() {
  char path[NETWORK_PATH_BUFFER_SIZE];
  if (!EnvironmentGetText("NAMES", path, sizeof path) || !path[0]) return ADDRESS_BOOK_DEFAULT;
  std::string text(path);
  return text.substr(0, text.find(','));
}

}  // namespace rivov

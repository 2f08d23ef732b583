// Resolving server names to data directories through server documents, and the test
// switch that makes a server unreachable. Installed as the store's resolver at load time.
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "db/server_resolver.h"
#include "directory/address_book.h"
#include "environment/data_dir.h"
#include "rivov/environment.h"
#include "rivov/servers.h"
#include "rivov/test_controls.h"
#include "text/path_text.h"

namespace {

struct ServerStates {
  std::mutex lock;
  std::vector<std::pair<std::string, STATUS>> states;  // servers set unreachable
};

ServerStates& States() {
  static ServerStates states;
  return states;
}

STATUS StateOf(const std::string& server) {
  ServerStates& s = States();
  std::lock_guard guard(s.lock);
  for (const auto& [name, state] : s.states)
    if (rivov::SameName(name, server)) return state;
  return NOERROR;
}

// A server document's data directory, made absolute against this machine's.
STATUS DataRootOf(const rivov::BookDocument& doc, std::string* root) {
  std::filesystem::path dir = rivov::NativePath(doc.First(SERVER_ITEM_DATA_DIRECTORY));
  if (dir.empty()) return STATUS_SERVER_NOT_RESPONDING;  // not served from this machine
  if (dir.is_relative()) dir = std::filesystem::path(rivov::DataDir()) / dir;
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) return STATUS_SERVER_NOT_RESPONDING;
  *root = std::filesystem::weakly_canonical(dir, error).string();
  return error ? STATUS_SERVER_NOT_RESPONDING : NOERROR;
}

// Whether `server` is this machine's own server name (rivov.ini's "ServerName"), which
// names this data directory with or without a server document.
bool IsOwnServer(const std::string& server) {
  char own[SERVER_NAME_SIZE] = {};
  return EnvironmentGetText(SERVER_NAME_ENVIRONMENT, own, sizeof own) && *own && rivov::SameName(own, server);
}

STATUS ResolveThroughAddressBook(const std::string& server, std::string* root) {
  if (server.empty()) {
    *root = rivov::DataDir();
    return NOERROR;
  }
  if (STATUS state = StateOf(server)) return state;
  if (IsOwnServer(server)) {
    *root = rivov::DataDir();
    return NOERROR;
  }
  // An address book named by a network path would need a server to read the servers.
  thread_local bool resolving = false;
  if (resolving) return STATUS_SERVER_NOT_FOUND;
  std::shared_ptr<const rivov::AddressBook> book;
  resolving = true;
  const STATUS read = rivov::ReadAddressBook("", &book);
  resolving = false;
  if (read != NOERROR) return STATUS_SERVER_NOT_FOUND;
  for (const rivov::BookDocument& doc : *book)
    if (doc.IsForm(SERVER_FORM) && rivov::SameName(doc.First(SERVER_ITEM_NAME), server))
      return DataRootOf(doc, root);
  return STATUS_SERVER_NOT_FOUND;
}

// The store asks this resolver from the moment the library is loaded.
struct ResolverInstaller {
  ResolverInstaller() { rivov::SetServerResolver(ResolveThroughAddressBook); }
} const installer;

}  // namespace

RIVOV_API STATUS RivovTestSetServerState(const char* server, STATUS state) {
  if (!server || !*server) return STATUS_ARGUMENT_INVALID;
  if (state != NOERROR && state != STATUS_SERVER_NOT_FOUND && state != STATUS_SERVER_NOT_RESPONDING)
    return STATUS_ARGUMENT_INVALID;
  ServerStates& s = States();
  std::lock_guard guard(s.lock);
  std::erase_if(s.states, [&](const auto& entry) { return rivov::SameName(entry.first, server); });
  if (state != NOERROR) s.states.emplace_back(server, state);
  return NOERROR;
}

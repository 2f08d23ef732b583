// The framework's database chooser: runs the open-database dialog for the products and
// gives the chosen database as a network path; and the products' database argument,
// turned into a path or, when it names none that opens, chosen by the user.
#pragma once
#include "core/databases/DbDirectory.h"
#include "core/string/KRVString.h"

class CINAPOpenFileDialog {
 public:
  CINAPOpenFileDialog() = default;
  virtual ~CINAPOpenFileDialog() = default;
  CINAPOpenFileDialog(const CINAPOpenFileDialog&) = delete;
  CINAPOpenFileDialog& operator=(const CINAPOpenFileDialog&) = delete;

  // Whether the dialog lists an entry: full-text index directories (".FT") are hidden.
  virtual bool ShowEntry(const DbDirectoryEntry& entry);
  // Runs the dialog with Title as its caption; true when the user chose a database
  // (Server and File then hold it).
  bool DoModal();
  // The network path of Server and File; `out` is left alone when it cannot be built.
  void GetPath(CKRVString* out) const;

  CKRVString Title;
  CKRVString Server;  // "" for this machine
  CKRVString File;
};

// The database a product was given (UTF-16, may be quoted, may be null; see
// CommandLineArgument): true with its path when it opens as a database; otherwise (a
// directory too) the user is asked with the chooser titled "Open...".
bool OpenDatabaseFromArgument(const char16_t* argument, CKRVString* path);

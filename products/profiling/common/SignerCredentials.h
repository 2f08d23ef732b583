// CSignerCredentials: the server's store of signer ID passwords, a file beside the
// profiler's configuration database readable by its owner only, keyed by the universal id
// (32 hexadecimal digits) of the configuration document that carries the ID file. The
// server hook reads it; the administrator's command sets, removes and lists entries.
#pragma once
#include <map>
#include <string>

#include "core/string/KRVString.h"

// What reading or writing the store came to.
enum class CredentialStatus { Ok, Missing, NotPrivate, Damaged, WriteFailed };

class CSignerCredentials {
 public:
  // The store of the configuration database at `configPath` (absolute): the same name
  // with the extension ".signers".
  static std::string PathFor(const std::string& configPath);

  // Reads the store; refused (NotPrivate) when it is not a regular file of the calling
  // user that nobody else may read or write. A missing store reads as Missing and empty.
  CredentialStatus Load(const std::string& path);
  // Writes the store whole (owner read and write only), replacing the file at once.
  CredentialStatus Save(const std::string& path) const;

  // Entries by document id (compared without regard to case).
  bool Find(const std::string& documentId, std::string* password) const;
  void Set(const std::string& documentId, const std::string& password);
  bool Remove(const std::string& documentId);
  const std::map<std::string, std::string>& Entries() const { return m_entries; }

  // Whether `text` is a document id the store takes: 32 hexadecimal digits.
  static bool IsDocumentId(const std::string& text);
  // A line describing `status` for the administrator.
  static const char* Describe(CredentialStatus status);

 private:
  std::map<std::string, std::string> m_entries;  // upper-case id -> password
};

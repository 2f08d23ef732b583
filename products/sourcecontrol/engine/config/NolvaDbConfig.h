// A database's source-control configuration as the rest of source control asks it: twelve
// queries, answered from the database's configuration document or, for a database without
// one, by the null configuration that says "no" to everything.
#pragma once
#include <cstdint>
#include <memory>

#include "core/string/KRVString.h"

// Actions an authorisation list allows (the document's six lists, in this order).
enum NolvaAction : uint32_t {
  NOLVA_ACTION_CHECKOUT = 0,
  NOLVA_ACTION_CHECKIN = 1,
  NOLVA_ACTION_ADD = 2,
  NOLVA_ACTION_DELETE = 3,
  NOLVA_ACTION_GRAB = 4,
  NOLVA_ACTION_MAKE_VERSION = 5,
  NOLVA_ACTION_COUNT = 6,
};

class INolvaDbConfig {
 public:
  virtual ~INolvaDbConfig() = default;

  // Whether source control applies, and to what.
  virtual bool IsConfigured() const = 0;
  virtual bool IsActive() const = 0;
  virtual bool WatchesData() const = 0;
  virtual bool WatchesLinked() const = 0;

  // The databases the configuration names.
  virtual CKRVString GetLogDatabasePath() const = 0;
  virtual CKRVString GetIssueDatabasePath() const = 0;
  virtual CKRVString GetIssueView() const = 0;

  // Who may do what, and what an operation must ask for.
  virtual bool IsAuthorized(uint32_t action, const char* userName) const = 0;
  virtual bool IsNoteCommentEnabled() const = 0;
  virtual bool IsCommentForced(uint32_t bits) const = 0;
  virtual bool IsIssueRequired1() const = 0;
  virtual bool IsIssueRequired2() const = 0;
};

// Configurations are immutable once read and shared by every holder.
using NolvaDbConfigPtr = std::shared_ptr<const INolvaDbConfig>;

// A database without a configuration document: not under source control.
class CNolvaNullDbConfig final : public INolvaDbConfig {
 public:
  bool IsConfigured() const override { return false; }
  bool IsActive() const override { return false; }
  bool WatchesData() const override { return false; }
  bool WatchesLinked() const override { return false; }
  CKRVString GetLogDatabasePath() const override { return CKRVString(); }
  CKRVString GetIssueDatabasePath() const override { return CKRVString(); }
  CKRVString GetIssueView() const override { return CKRVString(); }
  bool IsAuthorized(uint32_t, const char*) const override { return false; }
  bool IsNoteCommentEnabled() const override { return false; }
  bool IsCommentForced(uint32_t) const override { return false; }
  bool IsIssueRequired1() const override { return false; }
  bool IsIssueRequired2() const override { return false; }
};

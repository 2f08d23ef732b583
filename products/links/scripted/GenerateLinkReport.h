// The scripted link check: a report of one database written without any dialog, its
// choices given as flag bits.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"

// Flag bits of the scripted check.
enum LinkReportFlags : uint32_t {
  LINK_REPORT_DOCUMENTS = 0x1,
  LINK_REPORT_DESIGN = 0x2,
  LINK_REPORT_BY_VIEW = 0x4,  // with documents: the selection names a view
  LINK_REPORT_NO_PROGRESS = 0x8,
  LINK_REPORT_ALL = 0x10,
  LINK_REPORT_NO_WARNING = 0x20,
  LINK_REPORT_NO_URLS = 0x40,
  LINK_REPORT_NO_EXTERNAL = 0x80,
  LINK_REPORT_LOCAL_REPLICAS = 0x100,
  LINK_REPORT_NO_FIELDS = 0x200,
  LINK_REPORT_NO_EMPTY_FIELDS = 0x400,
  LINK_REPORT_NO_CONFLICTS = 0x800,
};

// The check options the flags choose (keyword fields are always checked here).
uint32_t ScriptedCheckOptions(uint32_t flags);

// The whole check: 75264 or 75265 for a source or report name that is empty or begins with
// "!", else the first failing step's status or the run's.
KRVSTATUS GenerateLinkReport(const char* source, const char* report, const char* title, const char* selection,
                             uint32_t flags);

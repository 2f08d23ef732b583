// The link writers: what a resource reference points at (a URL, a database link, a named
// element of this or another database, an action, an image resource), written under the
// caller's item prefix; images of the current database are copied in so that they show.
#pragma once
#include <cstdint>
#include <string>

#include "core/messages/MessageTable.h"
#include "richtext/records/CDRecord.h"
#include "rivov/types.h"

struct ResourceParts;
class CQORDNode;
class FieldCrossReference;

// The database link writers write: the replica id as a link in prefix + "DbLink" (with its
// $Links entry) and as "%08lX:%08lX" text in prefix + "RepID".
constexpr uint16_t LINK_FIELD_SIZE = 64000;

// prefix + "RepID", and for a replica id other than 0 prefix + "DbLink" with its $Links entry.
void WriteDatabaseLink(NOTEHANDLE note, const std::string& prefix, const DBID& replicaId);
// The special database ("Mail", "NAB", "Sub", "Book") a replica id's low word names when a
// reference's flags mark it special; null for any other.
const char* SpecialDatabaseName(const DBID& id);
// The name of a design element kind (2 "View", 3 "Form", ...); "Unknown" for any other.
std::string ElementClassName(uint16_t kind);
// Deletes prefix + "Type", "Class", "Database", "Server", "RepID", "Value", "DbLink".
KRVSTATUS DeleteLinkTargetItems(NOTEHANDLE note, const char* prefix);
// Type, Class, Database, Server and the value as code; a reference whose parts run past it
// writes nothing after the deletion. `xref` may be null. Always 0.
KRVSTATUS WriteLinkProperties(NOTEHANDLE note, const char* prefix, const CKRVCDRecord& reference,
                              FieldCrossReference* xref);
// The database of an image-resource reference, its name (or formula) and, for the current
// database, its image records as the item named by the prefix itself. Always 0.
KRVSTATUS WriteImageResourceReference(CQORDNode* element, NOTEHANDLE note, const char* prefix,
                                      const CKRVCDRecord& reference, FieldCrossReference* xref);

// The replica id a named-element reference starts with; 0 (the current database) for any
// other reference.
DBID ReferenceReplicaId(const ResourceParts& parts);

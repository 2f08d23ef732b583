// Resource (link) records: a URL or formula, a link by index or inline note link, or a
// named design element, which may live in one of the user's special databases.
#include <cstring>

#include "core/design/DesignElementKind.h"
#include "core/handles/INAPHandle.h"
#include "core/items/LittleEndianWords.h"
#include "design/notesets/NoteSet.h"
#include "location/LocationLookup.h"
#include "richtext/RichTextLinkReaders.h"
#include "richtext/records/CDHRef.h"
#include "rivov/db.h"
#include "rivov/environment.h"
#include "rivov/names.h"

namespace {

// Resource flags: a named element in one of the user's special databases, whose replica id
// holds the code of that database instead.
constexpr uint32_t kResourceSpecial = 0x80;
enum : uint32_t { kMailFile = 3584, kAddressBook = 3585, kHeadlines = 3586, kBookmarks = 3587 };
// Settings naming the special databases, read into buffers of this size.
constexpr char kMailServerSetting[] = "MAILSERVER";
constexpr char kMailFileSetting[] = "MailFile";
constexpr char kNamesSetting[] = "NAMES";
constexpr uint16_t kSettingSize = 256;
constexpr uint32_t kPathSize = 1024;

CKRVString Part(const uint8_t* bytes, uint16_t length) {
  return CKRVString(reinterpret_cast<const char*>(bytes), length);
}

// The path of a special database; false when its source is missing.
bool SpecialDatabasePath(uint32_t code, LocationLookup* location, char (&path)[kPathSize]) {
  char first[kSettingSize] = "", second[kSettingSize] = "";
  switch (code) {
    case kMailFile:
      return EnvironmentGetText(kMailServerSetting, first, sizeof first) &&
             EnvironmentGetText(kMailFileSetting, second, sizeof second) &&
             PathBuildNetwork(nullptr, first, second, path, sizeof path) == 0;
    case kAddressBook:
      return EnvironmentGetText(kNamesSetting, path, kSettingSize) != 0;
    case kHeadlines:
    case kBookmarks:
      if (!location || !FindLocationDatabases(location)) return false;
      std::strncpy(path, code == kHeadlines ? location->headlinePath : location->bookmarkPath, kPathSize - 1);
      return path[0] != '\0';
    default:
      return false;
  }
}

// A special database's replica id replaces its code when the database opens; the kind is 0
// when its source is missing or the code is unknown.
void ResolveSpecialDatabase(LinkRecord& link, const LinkReadContext& context) {
  link.special = 1;
  char path[kPathSize] = "";
  uint32_t code = 0;
  std::memcpy(&code, link.noteLink, sizeof code);
  if (!SpecialDatabasePath(code, context.location, path)) {
    link.kind = LINK_KIND_NONE;
    return;
  }
  link.kind = LINK_KIND_NAMED_ELEMENT;
  DBHANDLE database = 0;
  if (DbOpenByPath(path, &database) != 0) return;
  const CINAPDbHandle owner(database, true);
  DBID replicaId{};
  if (DbIdGet(database, &replicaId) == 0) std::memcpy(link.noteLink, &replicaId, NOTE_LINK_REPLICA_SIZE);
}

// A named element in this database: its universal id becomes the note part of the link.
void FindNamedElement(LinkRecord& link, const LinkReadContext& context) {
  static const uint8_t kZeroReplica[NOTE_LINK_REPLICA_SIZE] = {};
  if (link.hasFormula || !context.designRivov || std::memcmp(link.noteLink, kZeroReplica, sizeof kZeroReplica) != 0)
    return;
  CKRVNoteSetNode* node = nullptr;
  if (context.designRivov->FindByName(link.anchorText, static_cast<DesignElementKind>(link.elementKind), nullptr,
                                      &node) == 0 &&
      node)
    std::memcpy(link.noteLink + NOTE_LINK_NOTE_AT, node->entry->UniversalId, sizeof node->entry->UniversalId);
}

// The main part as a compiled formula; a copy that cannot be made reads as no link.
ResourceRead ReadFormula(LinkRecord& link, const ResourceParts& parts) {
  return link.SetFormula(parts.main, parts.mainLength) == 0 ? ResourceRead::kLink : ResourceRead::kDamaged;
}

void ReadHints(LinkRecord& link, const ResourceParts& parts) {
  link.serverHint = Part(parts.serverHint, parts.serverHintLength);
  link.fileHint = Part(parts.fileHint, parts.fileHintLength);
}

}  // namespace

ResourceRead ReadResource(LinkRecord& link, const CKRVCDRecord& record, const LinkReadContext& context) {
  ResourceParts parts;
  if (ReadResourceParts(record.GetData(), record.GetLength(), &parts) != 0) return ResourceRead::kDamaged;
  switch (parts.type) {
    case RESOURCE_TYPE_URL:
      link.kind = LINK_KIND_URL;
      link.anchorText = CKRVString();
      if (parts.flags & RESOURCE_MAIN_IS_FORMULA) return ReadFormula(link, parts);
      link.AddUrlText(Part(parts.main, parts.mainLength));
      return ResourceRead::kLink;
    case RESOURCE_TYPE_LINK:
      ReadHints(link, parts);
      if (parts.flags & RESOURCE_LINK_INLINE) {
        link.kind = LINK_KIND_DOCLINK;
        std::memcpy(link.noteLink, parts.prefix, NOTE_LINK_SIZE);
      } else {
        link.kind = LINK_KIND_INDEXED;
        link.linksIndex = ReadLittleWord(parts.prefix);
      }
      link.anchorText = Part(parts.main, parts.mainLength);
      return ResourceRead::kLink;
    case RESOURCE_TYPE_NAMED_ELEMENT:
      ReadHints(link, parts);
      std::memcpy(link.noteLink, parts.prefix, NOTE_LINK_REPLICA_SIZE);
      if (!(parts.flags & RESOURCE_MAIN_IS_FORMULA))
        link.anchorText = Part(parts.main, parts.mainLength);
      else if (ReadFormula(link, parts) != ResourceRead::kLink)
        return ResourceRead::kDamaged;
      link.elementKind = ReferenceKindToDesignKind(ReadLittleWord(parts.fixed + RESOURCE_CLASS));
      FindNamedElement(link, context);
      if (parts.flags & kResourceSpecial)
        ResolveSpecialDatabase(link, context);
      else
        link.kind = LINK_KIND_NAMED_ELEMENT;
      return ResourceRead::kLink;
    default:
      return ResourceRead::kNotLink;
  }
}

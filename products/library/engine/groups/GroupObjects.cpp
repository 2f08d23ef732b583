// The group objects of a database, kept as text lists on its icon note.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/handles/INAPHandle.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/copy/HOLBDatabase.h"
#include "rivov/rivov.h"

namespace {

// A new icon note of the database, not saved yet. It carries the database's information
// text, which the platform reads from the icon note once there is one.
KRVSTATUS CreateIconNote(DBHANDLE database, NOTEHANDLE* icon) {
  char info[DB_INFO_SIZE] = {};
  if (KRVSTATUS status = DbInfoGet(database, info, sizeof info)) return status;
  if (KRVSTATUS status = NoteCreate(database, icon)) return status;
  const uint16_t noteClass = NOTE_CLASS_ICON | NOTE_CLASS_DEFAULT;
  NoteHeaderSet(*icon, NOTE_FIELD_CLASS, &noteClass);
  return ItemSetText(*icon, FIELD_TITLE, info, static_cast<uint16_t>(std::strlen(info)));
}

// The item of group object n, and room for its name with any 32-bit number.
constexpr char GROUP_OBJECT_PREFIX[] = "$GroupObject_";
constexpr size_t GROUP_OBJECT_ITEM_SIZE = sizeof GROUP_OBJECT_PREFIX + 12;

std::string GroupObjectItem(int32_t index) {
  char name[GROUP_OBJECT_ITEM_SIZE];
  std::snprintf(name, sizeof name, "%s%d", GROUP_OBJECT_PREFIX, index);
  return name;
}

bool HasItem(NOTEHANDLE note, const std::string& name) {
  return ItemInfo(note, name.c_str(), static_cast<uint16_t>(name.size()), nullptr, nullptr, nullptr, nullptr) ==
         NOERROR;
}

// The names of the group-object items in stored order, each once.
std::vector<std::string> GroupObjectItems(NOTEHANDLE note) {
  std::vector<std::string> names;
  ItemScan(
      note,
      [](uint16_t, const char* name, uint16_t nameLength, const void*, uint32_t, void* out) -> STATUS {
        constexpr size_t prefix = sizeof GROUP_OBJECT_PREFIX - 1;
        if (nameLength < prefix || strncasecmp(name, GROUP_OBJECT_PREFIX, prefix) != 0) return NOERROR;
        auto* found = static_cast<std::vector<std::string>*>(out);
        const std::string item(name, nameLength);
        for (const std::string& seen : *found)
          if (strcasecmp(seen.c_str(), item.c_str()) == 0) return NOERROR;
        found->push_back(item);
        return NOERROR;
      },
      &names);
  return names;
}

}  // namespace

int32_t CHOLBDatabase::GroupObjectCount() const {
  CINAPNoteHandle icon(NULLHANDLE, false);
  if (NoteOpenById(m_database.handle, NOTEID_ICON, 0, &icon.handle) != NOERROR) return 0;
  icon.owns = true;
  int32_t count = 0;
  while (HasItem(icon.handle, GroupObjectItem(count))) ++count;
  return count;
}

KRVSTATUS CHOLBDatabase::ReadGroupObject(int32_t index, std::vector<CKRVString>* list) const {
  CINAPNoteHandle icon(NULLHANDLE, false);
  if (KRVSTATUS status = NoteOpenById(m_database.handle, NOTEID_ICON, 0, &icon.handle)) return status;
  icon.owns = true;
  return ReadTextListItem(icon.handle, GroupObjectItem(index).c_str(), *list);
}

KRVSTATUS CHOLBDatabase::DeleteGroupObject(int32_t index) {
  CINAPNoteHandle icon(NULLHANDLE, false);
  if (KRVSTATUS status = NoteOpenById(m_database.handle, NOTEID_ICON, 0, &icon.handle)) return status;
  icon.owns = true;
  if (KRVSTATUS status = DeleteItemAll(icon.handle, GroupObjectItem(index).c_str())) return status;
  std::vector<std::vector<CKRVString>> kept;
  for (const std::string& name : GroupObjectItems(icon.handle)) {
    std::vector<CKRVString> list;
    if (KRVSTATUS status = ReadTextListItem(icon.handle, name.c_str(), list)) return status;
    if (KRVSTATUS status = DeleteItemAll(icon.handle, name.c_str())) return status;
    kept.push_back(std::move(list));
  }
  for (size_t at = 0; at < kept.size(); ++at)
    if (KRVSTATUS status = WriteTextListFromList(icon.handle, GroupObjectItem(static_cast<int32_t>(at)).c_str(),
                                                 kept[at]))
      return status;
  return NoteSave(icon.handle, 0);
}

KRVSTATUS CHOLBDatabase::WriteGroupObject(int32_t index, const std::vector<CKRVString>& list) {
  if (index < 0) index = GroupObjectCount();
  CINAPNoteHandle icon(NULLHANDLE, false);
  KRVSTATUS status = NoteOpenById(m_database.handle, NOTEID_ICON, 0, &icon.handle);
  // A database made without an icon note gets one, so that its first group object is kept.
  if (status == STATUS_SPECIAL_NOTE_NOT_FOUND) status = CreateIconNote(m_database.handle, &icon.handle);
  icon.owns = icon.handle != NULLHANDLE;
  if (status != NOERROR) return status;
  if (KRVSTATUS failed = WriteTextListFromList(icon.handle, GroupObjectItem(index).c_str(), list)) return failed;
  return NoteSave(icon.handle, 0);
}

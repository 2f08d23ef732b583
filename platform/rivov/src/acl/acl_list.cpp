// The ACL's byte form and its memory blocks. Every read is bounds-checked: a block or a
// stored item may have been damaged.
#include "acl_list.h"

#include <cstring>

#include "rivov/memory.h"
#include "rivov/names.h"
#include "rivov/text.h"

namespace rivov {
namespace {

// AclFromBytes accepts exactly this number, so a change to the layout needs a new one, and blocks
// and items written with the old one are then refused.
constexpr uint16_t kAclFormatVersion = 1;

class Writer {
 public:
  void U16(uint16_t v) { Raw(&v, 2); }
  void U32(uint32_t v) { Raw(&v, 4); }
  void Text(const std::string& s) {
    U16(static_cast<uint16_t>(s.size()));
    Raw(s.data(), s.size());
  }
  void Raw(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  std::vector<uint8_t> bytes;
};

// Reads until the first shortfall, after which every read fails.
class Reader {
 public:
  // Holds a view and not a copy, so the bytes must stay in place, and their memory block locked,
  // for as long as the reader is used.
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool U16(uint16_t* v) { return Raw(v, 2); }
  bool U32(uint32_t* v) { return Raw(v, 4); }
  bool Text(std::string* s) {
    uint16_t n = 0;
    // at_ never passes the end, so the subtraction cannot wrap. A length of 5 with 3 bytes left
    // fails here, before the string is touched.
    if (!U16(&n) || n > bytes_.size() - at_) return ok_ = false;
    s->assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return true;
  }
  bool Raw(void* p, size_t n) {
    if (!ok_ || n > bytes_.size() - at_) return ok_ = false;
    std::memcpy(p, bytes_.data() + at_, n);
    at_ += n;
    return true;
  }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

// Only the name passed in is made canonical here, so names in the list must already be canonical
// to match. The result points into entries, and adding or removing entries can invalidate it.
AclEntry* AclList::Find(const std::string& name) {
  const std::string canonical = CanonicalEntryName(name.c_str());
  for (AclEntry& entry : entries)
    if (TextCompare(entry.name.data(), static_cast<uint32_t>(entry.name.size()), canonical.data(),
                    static_cast<uint32_t>(canonical.size()), TEXT_COMPARE_NOCASE) == 0)
      return &entry;
  return nullptr;
}

const AclEntry* EntryFor(AclList& list, const std::string& user, const std::vector<std::string>& groups) {
  // The user's own entry ends the search even when a group would give a higher level.
  if (const AclEntry* own = list.Find(user)) return own;
  const AclEntry* best = nullptr;
  for (const std::string& group : groups) {
    const AclEntry* entry = list.Find(group);
    // The comparison is strict, so among groups of equal level the first one wins and brings its
    // flags: with levels 3, 5 and 5 the second group's entry is taken.
    if (entry && (!best || entry->level > best->level)) best = entry;
  }
  return best ? best : list.Find(ACL_DEFAULT_ENTRY);
}

std::string CanonicalEntryName(const char* name) {
  char canonical[NAME_BUFFER_SIZE];
  if (NameCanonicalize(name, canonical, sizeof canonical) == NOERROR) return canonical;
  return name;  // not a hierarchical name ("-Default-", "*/Org"): kept as written
}

std::vector<uint8_t> AclToBytes(const AclList& list) {
  Writer w;
  w.U16(kAclFormatVersion);
  w.U32(list.flags);
  w.U16(static_cast<uint16_t>(list.entries.size()));
  w.U16(static_cast<uint16_t>(list.history.size()));
  w.Text(list.admin_server);
  for (const std::string& role : list.roles) w.Text(role);
  for (const AclEntry& e : list.entries) {
    w.Text(e.name);
    w.U16(e.level);
    w.U16(e.flags);
    w.Raw(e.privileges.BitMask, sizeof e.privileges.BitMask);
  }
  for (const std::string& line : list.history) w.Text(line);
  // A member of a local is not moved implicitly on return; without std::move the whole vector
  // would be copied.
  return std::move(w.bytes);
}

// A false return can leave the list partly filled, so the result must be checked before the list
// is used.
bool AclFromBytes(std::span<const uint8_t> bytes, AclList* list) {
  *list = AclList{};
  Reader r(bytes);
  uint16_t version = 0, entries = 0, history = 0;
  if (!r.U16(&version) || version != kAclFormatVersion) return false;
  if (!r.U32(&list->flags) || !r.U16(&entries) || !r.U16(&history)) return false;
  if (!r.Text(&list->admin_server)) return false;
  // The number of roles is fixed, so the bytes carry no count for them, and an empty role still
  // takes its two length bytes.
  for (std::string& role : list->roles)
    if (!r.Text(&role) || role.size() >= ACL_ROLE_NAME_SIZE) return false;
  for (uint16_t i = 0; i < entries; ++i) {
    AclEntry e;
    if (!r.Text(&e.name) || !r.U16(&e.level) || !r.U16(&e.flags) ||
        !r.Raw(e.privileges.BitMask, sizeof e.privileges.BitMask) ||
        e.level > ACL_LEVEL_MANAGER)
      return false;
    list->entries.push_back(std::move(e));
  }
  for (uint16_t i = 0; i < history; ++i)
    if (!r.Text(&list->history.emplace_back())) return false;
  return r.AtEnd();
}

STATUS AclLoad(DHANDLE acl, AclList* list) {
  const void* data = MemLock(acl);
  if (!data) return STATUS_INVALID_HANDLE;
  const bool ok = AclFromBytes({static_cast<const uint8_t*>(data), MemSize(acl)}, list);
  MemUnlock(acl);
  return ok ? NOERROR : STATUS_ACL_DAMAGED;
}

STATUS AclSave(DHANDLE acl, const AclList& list) {
  const std::vector<uint8_t> bytes = AclToBytes(list);
  // The block is sized to the exact length because AclLoad hands its whole size to AclFromBytes,
  // which refuses leftover bytes.
  STATUS status = MemRealloc(acl, static_cast<uint32_t>(bytes.size()));
  if (status != NOERROR) return status;
  void* data = MemLock(acl);
  if (!data) return STATUS_INVALID_HANDLE;
  std::memcpy(data, bytes.data(), bytes.size());
  MemUnlock(acl);
  return NOERROR;
}

}  // namespace rivov

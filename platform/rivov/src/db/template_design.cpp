#include "db/template_design.h"

#include <set>
#include <vector>

#include "attach/object_carry.h"
#include "db/database.h"
#include "db/note_transfer.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace rivov {

namespace {

// Classes whose notes a template's design replaces (not the icon note, not the ACL).
constexpr uint16_t kRefreshedClasses = NOTE_CLASS_ALLNONDATA & ~(NOTE_CLASS_ICON | NOTE_CLASS_ACL);

bool ProhibitsRefresh(const StoredNote& note) { return StoredText(note, FIELD_FLAGS).find('P') != std::string::npos; }

// Whether the target keeps its own note with that universal id.
bool KeepsOwn(DatabaseFile& target, const UNID& unid) {
  StoredNoteHeader kept;
  StoredNote note;
  return !target.FindByUnid(unid, &kept) && !kept.deleted && !target.ReadNote(kept.id, &note) && ProhibitsRefresh(note);
}

std::vector<uint8_t> UnidBytes(const UNID& unid) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&unid);
  return std::vector<uint8_t>(bytes, bytes + sizeof unid);
}

}  // namespace

STATUS ApplyTemplateDesign(DatabaseFile& template_file, DatabaseFile& target, const TemplateNoteVisitor& before_copy) {
  // Copy first, so a refresh stopped halfway loses nothing; then drop the notes of the
  // template's classes that the template no longer has.
  std::set<std::vector<uint8_t>> template_unids;
  uint16_t template_classes = 0;
  STATUS status = template_file.ForEachNote(kRefreshedClasses, false, kBeforeAllTimes, [&](const StoredNoteHeader& header) {
    StoredNote note;
    if (STATUS read = template_file.ReadNote(header.id, &note)) return read;
    UNID unid = UnidOf(note.header.oid);
    template_unids.insert(UnidBytes(unid));
    template_classes |= note.header.note_class & ~NOTE_CLASS_DEFAULT;
    if (KeepsOwn(target, unid)) return STATUS(NOERROR);
    if (before_copy) {
      if (STATUS answer = before_copy(note)) return answer;
    }
    return SaveCopyWithObjects(template_file, target, note);
  });
  if (status || !template_classes) return status;
  return target.ForEachNote(template_classes, false, kBeforeAllTimes, [&](const StoredNoteHeader& header) {
    if (template_unids.count(UnidBytes(UnidOf(header.oid)))) return STATUS(NOERROR);
    StoredNote note;
    if (STATUS read = target.ReadNote(header.id, &note)) return read;
    if (ProhibitsRefresh(note)) return STATUS(NOERROR);
    StoredNoteHeader deleted;
    return target.DeleteNote(header.id, true, NowKey(), &deleted);
  });
}

}  // namespace rivov

// Applying a template's design to a database: its design notes replace the database's
// (matched by universal id) and notes of the template's classes that the template lacks
// go, except notes whose $Flags forbid a design refresh ("P").
#pragma once
#include <functional>

#include "store/database_file.h"

namespace rivov {

// Called with each template note before it is copied; a non-zero answer stops.
using TemplateNoteVisitor = std::function<STATUS(const StoredNote& template_note)>;

STATUS ApplyTemplateDesign(DatabaseFile& template_file, DatabaseFile& target, const TemplateNoteVisitor& before_copy);

}  // namespace rivov

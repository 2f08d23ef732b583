// Texts of the database store's statuses.
#include "rivov/db.h"
#include "rivov/item.h"
#include "status/status_registry.h"

namespace {

// Pairs each status with the text shown for it; StoredValue's STATUS_DB_DAMAGED, for example,
// reads "Database is damaged". A new store status needs a row here to have a text from this table.
const rivov::StatusText kStoreStatuses[] = {
    {STATUS_DB_NOT_DATABASE, "File is not a database"},
    {STATUS_DB_DAMAGED, "Database is damaged"},
    {STATUS_DB_IO, "Database file could not be read or written"},
    {STATUS_DB_BUSY, "Database is in use by another process"},
    {STATUS_DB_EXISTS, "Database already exists"},
    {STATUS_DB_IS_DIRECTORY, "This is a directory, not a database"},
    {STATUS_NOTE_NOT_FOUND, "Note does not exist"},
    {STATUS_NOTE_SIGNATURE_MISMATCH, "Note has been modified since it was signed"},
    {STATUS_ITEM_TOO_LARGE, "Item value is larger than 64 KB"},
    {STATUS_ITEM_BLOCK_INVALID, "Item does not exist in this note"},
    {STATUS_OBJECT_NOT_FOUND, "Object does not exist"},
    {STATUS_NOTE_IDS_EXHAUSTED, "Database has no more note ids"},
    {STATUS_DB_DELETE_FAILED, "Database file could not be deleted"},
    {STATUS_DESIGN_TEMPLATE_NOT_FOUND, "Design template not found"},
    {STATUS_NOTE_CONFLICT, "Note was saved by another since it was opened"},
};
// The table is private to this namespace and nothing else here refers to it, so this line is what
// makes its texts available to the status registry.
RIVOV_STATUS_TABLE(kStoreStatuses);

}  // namespace

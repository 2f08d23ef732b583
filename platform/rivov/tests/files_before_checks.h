// Files as the platform wrote them before rows had checks, made from files of today for
// the tests of older files: the changes to the tables, run straight on the file.
#pragma once

// No row sums, item digests, header or object sums, and the first format.
constexpr const char* kAsFileBeforeChecks =
    "ALTER TABLE items DROP COLUMN sum; ALTER TABLE notes DROP COLUMN sum;"
    "ALTER TABLE notes DROP COLUMN items_sum; ALTER TABLE header DROP COLUMN sum;"
    "ALTER TABLE objects DROP COLUMN sum;"
    "UPDATE header SET value = 1 WHERE key = 'format';"
    "DELETE FROM header WHERE key IN ('note_count', 'note_digest', 'digests_from');";

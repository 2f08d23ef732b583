// The regular expressions of link scanning: the link pattern that finds URLs and HTML
// anchors in a text, and the two that find a database part in a URL (a database file
// name, or a replica id between slashes). All run on the framework's text pattern.
#pragma once
#include <memory>

#include "language/formularefs/TextPattern.h"

// A new link pattern, for one search.
std::unique_ptr<CKRVTextPattern> MakeLinkPattern();
// The database patterns, built on first use and kept for the process.
const CKRVTextPattern& DatabaseFilePattern();
const CKRVTextPattern& ReplicaIdPattern();

// The archive of a zipped version: one file deflated into a new ZIP archive of the standard
// layout (local header, data, central directory, end record), with 64-bit entries.
#pragma once
#include <string>

// False when the archive cannot be made or the file read; a partly written archive is removed.
bool WriteSingleFileZip(const std::string& zipPath, const std::string& filePath, const std::string& memberName);

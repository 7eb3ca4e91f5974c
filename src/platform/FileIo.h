#pragma once

#include <optional>
#include <string>

namespace platform {

// Whole-file reading with a size cap: nullopt when the file cannot be opened or read, or is
// larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes);

// The first maxBytes of a regular file (all of it when it is shorter): nullopt when the file
// cannot be opened or read, or is not a regular file. `whole`, when given, is set to whether
// the answer holds the whole file.
std::optional<std::string> ReadFileStart(const std::string& path, size_t maxBytes,
                                         bool* whole = nullptr);

// How a replacement waits for the disk. kDurable: the new contents are on the disk before they
// take the old file's place, so even a crash of the machine leaves one or the other. kAtomicOnly:
// no waiting for the disk; every program still sees the old file or the new one, never a mix,
// but a crash of the machine right after may lose the new contents.
enum class FileSync { kDurable, kAtomicOnly };

// Replaces a file atomically: writes a temporary file in the same folder, flushes it to disk
// (kDurable) and renames it over the target. On failure the old file is untouched and false is
// returned.
bool WriteFileAtomically(const std::string& path, const std::string& contents,
                         FileSync sync = FileSync::kDurable);

}  // namespace platform

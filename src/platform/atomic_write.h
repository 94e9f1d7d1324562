#pragma once
// Replacing a file without ever leaving it half written: the bytes go to a temporary
// file in the same folder, are flushed to disk, and the temporary file is renamed over
// the target. On failure the old file is left as it was.

#include <string>
#include <string_view>

// Raises EFCreateError "Cannot create file <name>" when the temporary file cannot be made
// or renamed, EWriteError when the bytes cannot be written.
void SaveBytesAtomically(const std::string& fileName, std::string_view bytes);

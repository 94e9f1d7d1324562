#pragma once
// The password the measurement app's login sends: never the typed text, its digest.

#include <string>

// The lower-case hexadecimal SHA-512 of the password's Windows-1252 bytes (the text as
// typed, blanks kept). Throws Exception when the digest is not available.
std::string GetPasswordHash(const std::string& p_password);

#pragma once
// Hands a message to the user's mail program. Simple MAPI has no Linux target: the
// desktop's mail composer, started through "xdg-email", takes its place behind the same
// functions and result codes.

#include <cstdint>
#include <string>

class TStringList;

// The mail-program starter, found on PATH.
inline constexpr const char* kProgrammeComposeurEmail = "xdg-email";

// Builds the name=value list ("to", "subject", "body", "attachment0", ...) and sends it
// through MAPISendMailValues. p_recipients and p_attachments may be null. Result: 0 when
// the composer took the message, else a code that MAPIErrorText explains.
int32_t MAPISendMailMessage(intptr_t p_handle, const std::string& p_to, const TStringList* p_recipients,
                            const TStringList* p_attachments, const std::string& p_subject,
                            const std::string& p_body);

// Starts the composer with the values of the name=value list and waits for it. The handle
// only chose whether the user edits the message first; the composer always shows it.
int32_t MAPISendMailValues(intptr_t p_handle, const TStringList& p_values);

// The text of a result code.
std::string MAPIErrorText(int32_t p_code);

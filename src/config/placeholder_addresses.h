#pragma once
// Addresses the settings start with before the user enters real ones. They lie under the
// reserved example domain so that nothing is ever sent to a real host by default.

#include <string>

// The support address a panel export mails its files to.
inline constexpr const char* kDefaultSupportEmail = "support@example.com";
// The online content service.
inline constexpr const char* kDefaultOnlineServicesHost = "https://example.com";
// The viewer's installer download host (the path is the viewer's own) and the company
// line its logo hint starts with.
inline constexpr const char* kDefaultInstallerHost = "https://downloads.example.com";
inline constexpr const char* kDefaultCompanyLine = "Example Sail Software";
// The web presentation server (host, no scheme) and the name its messages give it.
inline constexpr const char* kDefaultWebPresentationHost = "presentations.example.com";
inline constexpr const char* kDefaultWebPresentationService = "Trimora Web Presentation";
// The time-zone web service of the sun position window.
inline constexpr const char* kDefaultTimeZoneServiceHost = "https://timezone.example.com";

// Whether the address names a server a request may go to: "https://" or "http://", then a
// host that is none of the names reserved for examples and tests ("example.com",
// "example.net", "example.org" and the names below them, and the top-level names
// "example", "invalid" and "test").
bool AdresseServeurReelle(const std::string& p_adresse);

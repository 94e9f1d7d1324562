#pragma once
// Addresses the settings start with before the user enters real ones. They lie under the
// reserved example domain so that nothing is ever sent to a real host by default.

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

#pragma once
// The content service's user-detail call and the date and file-name helpers its calls share.

#include <cstdint>
#include <functional>
#include <string>

using TDateTime = double;

enum class t_KEOnlineUserType : int32_t { Staff = 0, Customer = 1 };

struct t_onlineUser {
  int32_t f_id = 0;  // -1 after a refused request, 0 when the reply named no id
  t_KEOnlineUserType f_userType = t_KEOnlineUserType::Staff;
  std::string f_username;
  std::string f_lastName;
  std::string f_firstName;
};

using t_onUserDetailReply = std::function<void(const t_onlineUser&)>;
using t_onContentServiceError = std::function<void(const std::string&)>;

// Returns at once; exactly one callback runs later on the main thread.
void CmsCoreCallUserDetailFromConnexionAsync(const std::string& p_host, const std::string& p_login,
                                             const std::string& p_password, int32_t p_connectionTimeout,
                                             int32_t p_responseTimeout, t_onUserDetailReply p_onReply,
                                             t_onContentServiceError p_onError);

// "yyyy-mm-ddThh:nn:ss" of the date as it stands (local time, no zone).
std::string FormatIsoDate(TDateTime p_date);
// The inverse of FormatIsoDate; 0 when the text does not split into date and time of three
// parts each; EConvertError for a part that is not an integer or a date that does not exist.
TDateTime ParseIsoDate(const std::string& p_text);

// Everything after the first "filename=" (any case), without surrounding quotes and blanks;
// "" when there is none. The name is the server's, unchecked: a caller that builds a path
// from it must keep its base name only and refuse path separators and "..".
std::string GetFileNameFromContentDisposition(const std::string& p_header);

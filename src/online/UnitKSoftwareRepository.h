#pragma once
// The content service's software repository: is a newer file there, and its download.

#include <cstdint>
#include <functional>
#include <string>

#include "online/UnitKCmsCore.h"

enum class t_SoftwareRepositoryFileType : int32_t {
  UNKNOWN = 0,
  PANEL_EDITOR,
  PLEXARO,
  MATERIALS,
  BATTEN_LENGTH,
  PRODUCTION_DETAILS_TEMPLATE,
  PRODUCTION_DETAILS_TEMPLATE_GROUP,
  MEASUREMENT_RULE,
  EVOLUTION_RULE
};

std::string SoftwareRepositoryFileTypeToString(t_SoftwareRepositoryFileType p_type);

// The request of both repository calls.
struct t_AskFileSerializer {
  t_SoftwareRepositoryFileType f_fileType = t_SoftwareRepositoryFileType::UNKNOWN;
  bool f_isGroupeId = false;
  int32_t f_groupeId = 0;
  TDateTime f_lastUpdated = 0;

  // The request body; the values are written as they stand, the server expects this layout.
  std::string ToJSONString() const;
};

struct t_IsNewerFileReply {
  bool IsNewerFile = false;
  TDateTime LastUpdated = -1;  // -1 when the reply gave none
  bool Error = false;
  int32_t Status = 0;
  std::string Msg;
};

struct t_GetFileReply {
  bool IsFile = false;
  std::string FileName;  // the server's, unchecked (see GetFileNameFromContentDisposition)
  bool Error = false;
  int32_t Status = 0;
  std::string Msg;
};

using t_onIsNewerFileReply = std::function<void(const t_IsNewerFileReply&)>;
using t_onGetFileReply = std::function<void(const t_GetFileReply&)>;

// Both return at once; exactly one callback runs later on the main thread.
void SoftwareRepositoryCallIsNewerFileAsync(const t_AskFileSerializer& p_askFileSerializer, const std::string& p_host,
                                            const std::string& p_login, const std::string& p_password,
                                            int32_t p_connectionTimeout, int32_t p_responseTimeout,
                                            t_onIsNewerFileReply p_onReply, t_onContentServiceError p_onError);
// p_destinationPath receives the body of a 200 answer (replaced only once the whole body
// has arrived); any other answer leaves it untouched.
void SoftwareRepositoryCallGetFileAsync(const t_AskFileSerializer& p_askFileSerializer,
                                        const std::string& p_destinationPath, const std::string& p_host,
                                        const std::string& p_login, const std::string& p_password,
                                        int32_t p_connectionTimeout, int32_t p_responseTimeout,
                                        t_onGetFileReply p_onReply, t_onContentServiceError p_onError);

#pragma once
// PNG pictures stored in the program as Qt resources, loaded as 32-bit ARGB images
// (the program's 32-bit bitmap).

#include <string>

#include "platform/exceptions.h"

class QImage;

#define TRIMORA_EXCEPTION(Name)                                       \
  class Name : public Exception {                                     \
  public:                                                             \
    explicit Name(const std::string& message) : Exception(message) {} \
  };
TRIMORA_EXCEPTION(EResNotFound)
TRIMORA_EXCEPTION(EInvalidGraphic)
#undef TRIMORA_EXCEPTION

// Loads the PNG resource ":/<name>" (a name beginning with ":" is used as is) into the
// bitmap as ARGB32. A PNG with an alpha channel keeps each pixel's alpha; any other is
// opaque. Raises EResNotFound "Resource <name> not found" or EInvalidGraphic when the
// resource is not a PNG.
void ChargerPngRessourceBitmap32(const std::string& nomRessource, QImage& bitmap);

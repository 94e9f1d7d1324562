#pragma once
// Screen service on the screens of the running Qt application.

#include "platform/screens.h"

class QtScreens : public ScreenService {
public:
  // QGuiApplication::screens(), primary first, by their geometry.
  std::vector<TRect> monitors() const override;
};

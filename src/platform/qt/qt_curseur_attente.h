#pragma once
// The hourglass as Qt's application-wide override cursor.

#include "platform/curseur_attente.h"

class QtBusyCursor : public BusyCursorService {
public:
  void show() override;
  void restore() override;
};

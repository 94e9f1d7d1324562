#include "platform/curseur_attente.h"

namespace {
BusyCursorService* g_busyCursor = nullptr;
}  // namespace

BusyCursorService* busyCursorService() { return g_busyCursor; }

BusyCursorService* setBusyCursorService(BusyCursorService* p_service) {
  BusyCursorService* precedent = g_busyCursor;
  g_busyCursor = p_service;
  return precedent;
}

// The service in place at the start is the one restored, even if another is installed
// meanwhile.
BusyCursor::BusyCursor() : service_(g_busyCursor) {
  if (service_) service_->show();
}

BusyCursor::~BusyCursor() {
  if (service_) service_->restore();
}

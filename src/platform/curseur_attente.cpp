#include "platform/curseur_attente.h"

#include "platform/vector_state.h"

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
// meanwhile. The work starts with the vector registers clear of what the windows left.
BusyCursor::BusyCursor() : service_(g_busyCursor) {
  if (service_) service_->show();
  ClearUpperVectorState();
}

BusyCursor::~BusyCursor() {
  if (service_) service_->restore();
}

#pragma once
// The hourglass shown while a long computation runs on the main thread. Model code holds
// a BusyCursor for the length of the work; the windowing layer installs the service.
// Without one (headless, tests) nothing is shown.

class BusyCursorService {
public:
  virtual ~BusyCursorService() = default;
  virtual void show() = 0;
  // Puts back the cursor shown before the matching show().
  virtual void restore() = 0;
};

BusyCursorService* busyCursorService();
// Installs the service (nullptr: none); returns the previous one.
BusyCursorService* setBusyCursorService(BusyCursorService* p_service);

// Shows the hourglass for its lifetime; guards nest.
class BusyCursor {
public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

private:
  BusyCursorService* service_;
};

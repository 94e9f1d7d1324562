#pragma once
// The ODBC driver manager, as far as listing data sources needs it. One object holds at
// most one environment and one connection handle and frees them when destroyed.

#include <memory>
#include <string>

class t_OdbcDriverManager {
public:
  virtual ~t_OdbcDriverManager() = default;
  // An environment handle set to ODBC version 3; false on failure.
  virtual bool AllocEnvironment() = 0;
  // A connection handle on the environment; false on failure.
  virtual bool AllocConnection() = 0;
  // The first (p_first) or next data source name; false on any answer but success.
  virtual bool DataSource(bool p_first, std::string& p_name) = 0;
  // Frees the connection, then the environment; harmless when not allocated.
  virtual void FreeHandles() = 0;
};

std::unique_ptr<t_OdbcDriverManager> CreateOdbcDriverManager();

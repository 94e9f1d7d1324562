#pragma once
// The machine's ODBC data sources, offered by the setup window as database aliases.

#include "platform/exceptions.h"

class TStringList;
class t_OdbcDriverManager;

class EODBCError : public Exception {
public:
  explicit EODBCError(const std::string& message) : Exception(message) {}
};

// Clears the list, then adds the data source names in the driver manager's order.
// Raises EODBCError when a handle cannot be allocated; any other failure ends the list.
void ListODBCDataSources(TStringList& p_list);
void ListODBCDataSources(TStringList& p_list, t_OdbcDriverManager& p_manager);

/*
 * Fills a list with the data source names a driver manager reports, one call per name. The
 * one-argument form creates its own manager and passes it to the other.
 */
#include "config/DSNFuncs.h"

#include "platform/odbc.h"
#include "platform/string_list.h"

void ListODBCDataSources(TStringList& p_list) {
  auto manager = CreateOdbcDriverManager();
  ListODBCDataSources(p_list, *manager);
}

void ListODBCDataSources(TStringList& p_list, t_OdbcDriverManager& p_manager) {
  p_list.Clear();
  // Declared before the allocations, so its destructor frees the handles on a throw too.
  struct t_freeing {
    t_OdbcDriverManager& manager;
    ~t_freeing() { manager.FreeHandles(); }
  } freeing{p_manager};
  if (!p_manager.AllocEnvironment()) throw EODBCError("Cannot allocate ODBC handle");
  if (!p_manager.AllocConnection()) throw EODBCError("Cannot allocate ODBC connection");
  std::string name;
  for (bool first = true; p_manager.DataSource(first, name); first = false) p_list.Add(name);
}

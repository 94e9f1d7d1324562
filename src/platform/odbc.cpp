/*
 * Implements the driver manager interface on the ODBC C API. The environment comes first, since
 * both the connection and the listing work on it; DataSource is then called with p_first true, and
 * with false for each further name until it fails. A null member means that nothing is allocated,
 * which is what FreeHandles tests.
 */
#include "platform/odbc.h"

#include <sql.h>
#include <sqlext.h>

namespace {

class t_unixOdbc final : public t_OdbcDriverManager {
public:
  ~t_unixOdbc() override { FreeHandles(); }

  bool AllocEnvironment() override {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env))) {
      // Reset so that FreeHandles skips a handle that was not obtained.
      m_env = SQL_NULL_HENV;
      return false;
    }
    // The driver manager refuses a connection handle until the version is set.
    SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return true;
  }

  bool AllocConnection() override {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc))) {
      m_dbc = SQL_NULL_HDBC;
      return false;
    }
    return true;
  }

  bool DataSource(bool p_first, std::string& p_name) override {
    SQLCHAR name[256] = {};
    SQLCHAR description[256] = {};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    const SQLRETURN ret = SQLDataSources(m_env, p_first ? SQL_FETCH_FIRST : SQL_FETCH_NEXT, name, sizeof name,
                                         &nameLength, description, sizeof description, &descriptionLength);
    // SQL_SUCCESS_WITH_INFO, the answer for a truncated text for instance, ends the listing just
    // as SQL_NO_DATA does.
    if (ret != SQL_SUCCESS) return false;
    p_name = reinterpret_cast<const char*>(name);
    return true;
  }

  void FreeHandles() override {
    if (m_dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    if (m_env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    // Nulled so that a second call, such as the destructor's, frees nothing twice.
    m_dbc = SQL_NULL_HDBC;
    m_env = SQL_NULL_HENV;
  }

private:
  SQLHENV m_env = SQL_NULL_HENV;
  SQLHDBC m_dbc = SQL_NULL_HDBC;
};

}  // namespace

std::unique_ptr<t_OdbcDriverManager> CreateOdbcDriverManager() { return std::make_unique<t_unixOdbc>(); }

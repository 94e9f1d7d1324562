#pragma once
// A small synchronous HTTP client: one fresh connection per request, multipart/form-data
// POST, POST of a raw body and plain GET, with a time-out, TLS verification, a reply-size
// cap and a cancel hook. A transport failure or an HTTP status other than 2xx is raised to
// the caller as EHttpError.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/exceptions.h"

class EHttpError : public Exception {
public:
  EHttpError(const std::string& p_message, int32_t p_status) : Exception(p_message), f_status(p_status) {}
  // The HTTP status of the answer; 0 for a transport failure (no connection, time-out, cancel).
  int32_t Status() const { return f_status; }

private:
  int32_t f_status;
};

// One part of a multipart/form-data body: a text field, or a file field when fileName is set.
struct HttpFormField {
  std::string name;
  std::string value;        // the text, or the file's bytes
  std::string fileName;     // empty for a text field
  std::string contentType;  // file fields only; empty lets the client choose
};

// The User-Agent of the requests that name none: "Trimora-Viewer" until the program sets its
// own name and version at start-up ("Trimora-Viewer/<version>").
std::string HttpDefaultUserAgent();
void SetHttpDefaultUserAgent(const std::string& p_agent);

struct HttpOptions {
  int32_t timeoutMs = 60000;         // the whole request
  int32_t connectTimeoutMs = 15000;
  bool verifyTls = true;             // peer certificate and host name
  std::string accept = "text/html, */*";
  std::string userAgent = HttpDefaultUserAgent();
  // Asked while the request runs; true aborts it (EHttpError, status 0).
  std::function<bool()> cancelled;
  // A PEM file of the only certificates trusted; empty: the system's store.
  std::string caFile;
  // A reply body longer than this aborts the request (EHttpError, status 0); 0: no cap.
  int64_t maxReplyBytes = 0;
  // False hands a non-2xx answer back as a response instead of raising it.
  bool raiseHttpStatus = true;
  // Further whole header lines ("Authorization: Basic ..."), sent by every verb.
  std::vector<std::string> headers;
  // No byte sent or received for this long once connected aborts the request (EHttpError,
  // status 0); checked at libcurl's progress calls, so up to about a second late. 0: no limit.
  // timeoutMs 0 then leaves the whole request unbounded.
  int32_t idleTimeoutMs = 0;
  // When set, the body goes here block by block instead of into HttpResponse::body, with
  // the answer's status; false aborts the request (EHttpError, status 0). maxReplyBytes does
  // not apply to it.
  std::function<bool(int32_t p_status, const char* p_data, size_t p_size)> bodySink;
  // Redirects followed (at most 10), to the same schemes the request accepts.
  bool followRedirects = false;
  // Called at libcurl's progress calls with the body bytes received so far and the
  // announced size (0 when the server announces none).
  std::function<void(int64_t p_recu, int64_t p_annonce)> onProgress;
};

struct HttpResponse {
  int32_t status = 0;
  std::string body;
  std::string headers;  // the answer's header lines as received, status line included
  std::string reason;   // the status text of the last status line ("Not Found")
};

// The value of the header p_name (compared without case) in the last answer of
// p_response.headers, without surrounding blanks; "" when absent.
std::string HttpHeaderValue(const HttpResponse& p_response, const std::string& p_name);

// Initialises libcurl once; call it on the main thread before the first request on a worker.
void HttpGlobalInit();

// Only "http://" and "https://" addresses are accepted; any other raises EHttpError.
HttpResponse HttpPostMultipart(const std::string& p_url, const std::vector<HttpFormField>& p_fields,
                               const HttpOptions& p_options = {});
HttpResponse HttpGet(const std::string& p_url, const HttpOptions& p_options = {});
// POSTs p_body as it stands; p_headers are whole header lines ("SOAPAction: x").
HttpResponse HttpPostRaw(const std::string& p_url, const std::string& p_body,
                         const std::vector<std::string>& p_headers, const HttpOptions& p_options = {});

// A client that reuses one handle for its whole life, with libcurl's cookie engine in
// memory: the cookies a server sets go back with every later request of the session. The
// options and errors are those of HttpGet; one request at a time.
class HttpSession {
public:
  explicit HttpSession(const HttpOptions& p_options = {});
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  HttpOptions& Options() { return f_options; }
  // p_headers are sent by this request only, besides those of the options.
  HttpResponse Get(const std::string& p_url, const std::vector<std::string>& p_headers = {});
  HttpResponse PostRaw(const std::string& p_url, const std::string& p_body,
                       const std::vector<std::string>& p_headers = {});

private:
  void* f_curl;  // the libcurl easy handle
  HttpOptions f_options;
};

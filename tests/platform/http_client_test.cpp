#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "support/loopback_http_server.h"

namespace http_client_test {

using testsupport::LoopbackHttpServer;

TEST(HttpClient, PostsMultipartFieldsWithTheClientHeaders) {
  LoopbackHttpServer server({{200, "ok"}}, 1);
  const HttpResponse r = HttpPostMultipart(
      server.url("/CreateRF.php"),
      {{"uploadsubfolder", "Site/Boat", "", ""}, {"upload", std::string("a\0b", 3), "x.jpg", "multipart/form-data"}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "ok");
  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[0].path, "/CreateRF.php");
  EXPECT_NE(reqs[0].headers.find("Accept: text/html, */*"), std::string::npos);
  EXPECT_NE(reqs[0].headers.find("User-Agent: Mozilla/3.0 (compatible; Indy Library)"), std::string::npos);
  EXPECT_NE(reqs[0].headers.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
  EXPECT_EQ(LoopbackHttpServer::field(reqs[0].body, "uploadsubfolder"), "Site/Boat");
  EXPECT_EQ(LoopbackHttpServer::field(reqs[0].body, "upload"), std::string("a\0b", 3));
  EXPECT_EQ(LoopbackHttpServer::fileName(reqs[0].body, "upload"), "x.jpg");
  // The text field comes before the file field.
  EXPECT_LT(reqs[0].body.find("uploadsubfolder"), reqs[0].body.find("name=\"upload\";"));
}

TEST(HttpClient, GetReturnsTheBody) {
  LoopbackHttpServer server({{200, "hello"}}, 1);
  EXPECT_EQ(HttpGet(server.url("/x")).body, "hello");
  EXPECT_EQ(server.requests().at(0).method, "GET");
}

TEST(HttpClient, ErrorStatusIsRaisedWithTheStatus) {
  LoopbackHttpServer server({{404, "missing"}}, 1);
  try {
    HttpGet(server.url("/x"));
    FAIL() << "no error raised";
  } catch (const EHttpError& e) {
    EXPECT_EQ(e.Status(), 404);
    EXPECT_EQ(std::string(e.what()), "HTTP error 404");
  }
}

TEST(HttpClient, SilentServerTimesOut) {
  LoopbackHttpServer server({{200, "", true}}, 1, 5000);
  HttpOptions options;
  options.timeoutMs = 300;
  const auto start = std::chrono::steady_clock::now();
  try {
    HttpGet(server.url("/x"), options);
    FAIL() << "no error raised";
  } catch (const EHttpError& e) {
    EXPECT_EQ(e.Status(), 0);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(HttpClient, CancelHookAbortsTheRequest) {
  LoopbackHttpServer server({{200, "", true}}, 1, 5000);
  HttpOptions options;
  options.timeoutMs = 4000;
  std::atomic<int> calls{0};
  options.cancelled = [&] { return ++calls > 3; };
  EXPECT_THROW(HttpGet(server.url("/x"), options), EHttpError);
}

TEST(HttpClient, RefusesOtherSchemesAndUnreachableHosts) {
  EXPECT_THROW(HttpGet("file:///etc/passwd"), EHttpError);
  EXPECT_THROW(HttpGet("ftp://127.0.0.1/"), EHttpError);
  HttpOptions options;
  options.connectTimeoutMs = 500;
  options.timeoutMs = 1000;
  // Port 1 on the loopback: nothing listens there.
  EXPECT_THROW(HttpGet("http://127.0.0.1:1/", options), EHttpError);
}

}  // namespace http_client_test

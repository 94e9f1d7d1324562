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
  EXPECT_EQ(reqs[0].header("User-Agent"), "Trimora-Viewer");
  EXPECT_NE(reqs[0].headers.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
  EXPECT_EQ(LoopbackHttpServer::field(reqs[0].body, "uploadsubfolder"), "Site/Boat");
  EXPECT_EQ(LoopbackHttpServer::field(reqs[0].body, "upload"), std::string("a\0b", 3));
  EXPECT_EQ(LoopbackHttpServer::fileName(reqs[0].body, "upload"), "x.jpg");
  // The text field comes before the file field.
  EXPECT_LT(reqs[0].body.find("uploadsubfolder"), reqs[0].body.find("name=\"upload\";"));
}

TEST(HttpClient, RequestsWithoutAnAgentSendTheProgramsOne) {
  LoopbackHttpServer server({{200, "a"}, {200, "b"}, {200, "c"}}, 3);
  SetHttpDefaultUserAgent("Trimora-Viewer/20260107");
  HttpGet(server.url("/x"));
  HttpOptions named;
  named.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
  HttpPostMultipart(server.url("/y"), {{"f", "v", "", ""}}, named);
  SetHttpDefaultUserAgent("Trimora-Viewer");
  HttpGet(server.url("/z"));
  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(reqs[0].header("User-Agent"), "Trimora-Viewer/20260107");
  EXPECT_EQ(reqs[1].header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  EXPECT_EQ(reqs[2].header("User-Agent"), "Trimora-Viewer");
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

TEST(HttpClient, RawPostSendsTheBodyAndHeadersAndHandsBackStatusAndHeaders) {
  LoopbackHttpServer server({{500, "<fault/>", false, "text/xml"}}, 1);
  HttpOptions options;
  options.raiseHttpStatus = false;
  const HttpResponse r =
      HttpPostRaw(server.url("/ws"), "<a>\xC3\xA9</a>", {"Content-Type: text/xml; charset=UTF-8", "SOAPAction: \"op\""},
                  options);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.body, "<fault/>");
  EXPECT_NE(r.headers.find("Content-Type: text/xml"), std::string::npos);
  const auto req = server.requests().at(0);
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.body, "<a>\xC3\xA9</a>");
  EXPECT_EQ(req.header("SOAPAction"), "\"op\"");
  EXPECT_EQ(req.header("Content-Type"), "text/xml; charset=UTF-8");
  // Raised by default.
  LoopbackHttpServer second({{500, "x"}}, 1);
  EXPECT_THROW(HttpPostRaw(second.url("/ws"), "b", {}), EHttpError);
}

TEST(HttpClient, ReplyCapAndTrustedCertificateFile) {
  LoopbackHttpServer server({{200, std::string(5000, 'x')}, {200, std::string(4000, 'y')}}, 2);
  HttpOptions options;
  options.maxReplyBytes = 4096;
  try {
    HttpGet(server.url("/big"), options);
    ADD_FAILURE() << "cap passed";
  } catch (const EHttpError& e) {
    EXPECT_STREQ(e.what(), "The reply is larger than 4096 bytes.");
    EXPECT_EQ(e.Status(), 0);
  }
  EXPECT_EQ(HttpGet(server.url("/small"), options).body.size(), 4000u);
  // TLS: the server's throwaway certificate is trusted only through the CA file.
  const std::string dossier = std::string(TRIMORA_TEST_WORK_DIR);
  LoopbackHttpServer tls([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Answer{200, "secure"}; },
                         dossier, 2);
  ASSERT_EQ(tls.url("/").rfind("https://127.0.0.1:", 0), 0u);
  HttpOptions confiance;
  confiance.caFile = tls.certificateFile();
  EXPECT_EQ(HttpGet(tls.url("/s"), confiance).body, "secure");
  EXPECT_THROW(HttpGet(tls.url("/s")), EHttpError);  // the system's store does not know it
}

TEST(HttpClient, GetSendsOptionHeadersAndReadsStatusTextAndHeaders) {
  LoopbackHttpServer::Answer a;
  a.status = 404;
  a.reason = "Not Found";
  a.body = "gone";
  a.extraHeaders = "Content-Disposition:  attachment; filename=a.kvt \r\n";
  LoopbackHttpServer server({a}, 1);
  HttpOptions options;
  options.raiseHttpStatus = false;
  options.headers = {"Authorization: Basic dTpw"};
  const HttpResponse r = HttpGet(server.url("/x"), options);
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.reason, "Not Found");
  EXPECT_EQ(HttpHeaderValue(r, "content-disposition"), "attachment; filename=a.kvt");
  EXPECT_EQ(HttpHeaderValue(r, "X-Absent"), "");
  EXPECT_EQ(server.requests().at(0).header("Authorization"), "Basic dTpw");
}

// The session keeps the server's cookies from one request to the next, whatever the method
// (the sanitizer build also checks that its resets between requests leak nothing).
TEST(HttpClient, SessionSendsBackTheCookiesOfEarlierReplies) {
  LoopbackHttpServer::Answer premier;
  premier.body = "one";
  premier.extraHeaders = "Set-Cookie: sid=abc; Path=/\r\n";
  LoopbackHttpServer::Answer second;
  second.body = "two";
  second.extraHeaders = "Set-Cookie: lang=fr; Path=/\r\n";
  LoopbackHttpServer server({premier, second, {200, "three"}, {200, "four"}}, 4);
  HttpSession session;
  EXPECT_EQ(session.Get(server.url("/a")).body, "one");
  EXPECT_EQ(session.PostRaw(server.url("/b"), "x=1").body, "two");
  EXPECT_EQ(session.Get(server.url("/c")).body, "three");
  EXPECT_EQ(session.PostRaw(server.url("/d"), "x=2").body, "four");
  const auto requetes = server.requests();
  ASSERT_EQ(requetes.size(), 4u);
  EXPECT_EQ(requetes[0].header("Cookie"), "");
  EXPECT_EQ(requetes[1].header("Cookie"), "sid=abc");
  for (size_t i : {size_t(2), size_t(3)}) {
    const std::string c = requetes[i].header("Cookie");
    EXPECT_NE(c.find("sid=abc"), std::string::npos) << i << " " << c;
    EXPECT_NE(c.find("lang=fr"), std::string::npos) << i << " " << c;
  }
  EXPECT_EQ(requetes[3].method, "POST");
}

TEST(HttpClient, BodySinkGetsTheBlocksWithTheStatusAndCanAbort) {
  const std::string corps(300000, 'z');
  LoopbackHttpServer server({{201, corps}}, 2);
  HttpOptions options;
  std::string recu;
  int32_t statut = 0;
  options.bodySink = [&](int32_t p_statut, const char* p_data, size_t p_taille) {
    statut = p_statut;
    recu.append(p_data, p_taille);
    return true;
  };
  const HttpResponse r = HttpGet(server.url("/f"), options);
  EXPECT_EQ(statut, 201);
  EXPECT_EQ(recu, corps);
  EXPECT_TRUE(r.body.empty());
  options.bodySink = [](int32_t, const char*, size_t) { return false; };
  try {
    HttpGet(server.url("/f"), options);
    ADD_FAILURE() << "no error";
  } catch (const EHttpError& e) {
    EXPECT_EQ(e.Status(), 0);
    EXPECT_STREQ(e.what(), "The reply could not be stored.");
  }
}

TEST(HttpClient, IdleTimeOutEndsAWaitForTheAnswer) {
  LoopbackHttpServer::Answer silencieux;
  silencieux.silent = true;
  LoopbackHttpServer server({silencieux}, 1);
  HttpOptions options;
  options.timeoutMs = 0;
  options.idleTimeoutMs = 300;
  const auto debut = std::chrono::steady_clock::now();
  try {
    HttpGet(server.url("/"), options);
    ADD_FAILURE() << "no time-out";
  } catch (const EHttpError& e) {
    EXPECT_STREQ(e.what(), "No answer from the server within 300 ms.");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(4));
}

}  // namespace http_client_test

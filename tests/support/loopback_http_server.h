#pragma once
// A scripted HTTP server for tests: one thread on 127.0.0.1 and a free port, one request
// per connection, the scripted answers in order (then the last one again) or the answers
// of a handler. It stops by itself after a bounded number of requests or a time limit,
// whichever comes first. In TLS mode it speaks https with a throwaway key and self-signed
// certificate for 127.0.0.1, made at run time (loopback_tls.cpp).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A key and self-signed certificate for 127.0.0.1, written as PEM files into a folder, and
// the server side of a TLS connection. A handshake the client refuses gives no session.
class LoopbackTls {
public:
  explicit LoopbackTls(const std::string& p_folder);
  ~LoopbackTls();
  LoopbackTls(const LoopbackTls&) = delete;
  LoopbackTls& operator=(const LoopbackTls&) = delete;
  // The certificate file a client trusts to reach this server.
  const std::string& certificateFile() const { return certificate_; }
  void* accept(int p_fd);  // a session, or nullptr when the handshake failed
  static long read(void* p_session, char* p_buffer, size_t p_size);
  static long write(void* p_session, const char* p_data, size_t p_size);
  static bool pending(void* p_session);
  static void close(void* p_session);

private:
  void* context_ = nullptr;
  std::string certificate_;
};

class LoopbackHttpServer {
public:
  struct Answer {
    int status = 200;
    std::string body;
    bool silent = false;  // read the request, never answer (a server that hangs)
    std::string contentType = "text/html";
    std::string reason = "X";       // the status text
    std::string extraHeaders{};     // whole header lines, each ending with CR LF
  };
  struct Request {
    std::string method, path, headers, body;
    // The value of a header (name compared without case), "" when absent.
    std::string header(const std::string& p_name) const {
      std::string lower = headers, key = "\r\n" + p_name + ":";
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
      size_t pos = lower.find(key);
      if (pos == std::string::npos) return "";
      pos += key.size();
      while (pos < headers.size() && headers[pos] == ' ') ++pos;
      const size_t end = headers.find("\r\n", pos);
      return headers.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    }
  };
  using Handler = std::function<Answer(const Request&)>;

  LoopbackHttpServer(std::vector<Answer> p_answers, int p_maxRequests = 50, int p_timeLimitMs = 10000)
      : answers_(std::move(p_answers)), maxRequests_(p_maxRequests),
        deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(p_timeLimitMs)) {
    start();
  }
  // Each request answered by p_handler (called on the server's thread). With a TLS folder
  // the server speaks https; its certificate is written there.
  LoopbackHttpServer(Handler p_handler, const std::string& p_tlsFolder = "", int p_maxRequests = 50,
                     int p_timeLimitMs = 10000)
      : handler_(std::move(p_handler)), maxRequests_(p_maxRequests),
        deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(p_timeLimitMs)) {
    if (!p_tlsFolder.empty()) tls_ = std::make_unique<LoopbackTls>(p_tlsFolder);
    start();
  }

private:
  void start() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      // A TLS write to a client that has gone raises SIGPIPE on this thread; it must not end the tests.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      run();
    });
  }

public:
  ~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& p_path) const {
    return (tls_ ? "https://" : "http://") + host() + p_path;
  }
  // The certificate a client trusts to reach the TLS server ("" in plain mode).
  std::string certificateFile() const { return tls_ ? tls_->certificateFile() : ""; }
  std::vector<Request> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  // The value of the multipart field p_name (text or file bytes); empty when absent.
  static std::string field(const std::string& p_body, const std::string& p_name) {
    const std::string key = "name=\"" + p_name + "\"";
    size_t pos = p_body.find(key);
    if (pos == std::string::npos) return "";
    pos = p_body.find("\r\n\r\n", pos);
    if (pos == std::string::npos) return "";
    pos += 4;
    const size_t end = p_body.find("\r\n--", pos);
    return p_body.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  }
  // The file name a multipart file field carries.
  static std::string fileName(const std::string& p_body, const std::string& p_name) {
    const std::string key = "name=\"" + p_name + "\"; filename=\"";
    size_t pos = p_body.find(key);
    if (pos == std::string::npos) return "";
    pos += key.size();
    return p_body.substr(pos, p_body.find('"', pos) - pos);
  }

private:
  // One accepted connection, plain or TLS.
  struct Connection {
    int fd;
    void* session = nullptr;
    bool pending() const { return session && LoopbackTls::pending(session); }
    long recv(char* p_buf, size_t p_size) const {
      return session ? LoopbackTls::read(session, p_buf, p_size) : long(::recv(fd, p_buf, p_size, 0));
    }
    bool sendAll(const std::string& p_out) const {
      size_t sent = 0;
      while (sent < p_out.size()) {
        const long n = session ? LoopbackTls::write(session, p_out.data() + sent, p_out.size() - sent)
                               : long(::send(fd, p_out.data() + sent, p_out.size() - sent, MSG_NOSIGNAL));
        if (n <= 0) return false;
        sent += size_t(n);
      }
      return true;
    }
  };

  int remainingMs() const {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now())
                   .count());
  }
  bool waitReadable(int p_fd) const {
    while (!stop_ && remainingMs() > 0) {
      pollfd p{p_fd, POLLIN, 0};
      const int r = ::poll(&p, 1, 50);
      if (r > 0) return true;
      if (r < 0) return false;
    }
    return false;
  }
  bool waitReadable(const Connection& p_c) const { return p_c.pending() || waitReadable(p_c.fd); }
  void run() {
    int served = 0;
    while (served < maxRequests_ && waitReadable(listen_)) {
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      Connection c{fd};
      if (tls_) c.session = tls_->accept(fd);
      if (!tls_ || c.session) serve(c, served);
      if (c.session) LoopbackTls::close(c.session);
      ::close(fd);
      ++served;
    }
  }
  void serve(const Connection& p_c, int p_index) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    char buf[8192];
    while (true) {
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) break;
      if (!waitReadable(p_c)) return;
      const long n = p_c.recv(buf, sizeof buf);
      if (n <= 0) return;
      data.append(buf, size_t(n));
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        std::string lower = data.substr(0, headerEnd);
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        const size_t cl = lower.find("content-length:");
        if (cl != std::string::npos) length = size_t(std::stoul(lower.substr(cl + 15)));
      }
    }
    Request req;
    const size_t sp1 = data.find(' '), sp2 = data.find(' ', sp1 + 1);
    req.method = data.substr(0, sp1);
    req.path = data.substr(sp1 + 1, sp2 - sp1 - 1);
    req.headers = data.substr(0, headerEnd);
    req.body = data.substr(headerEnd + 4, length);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(req);
    }
    const Answer a = handler_           ? handler_(req)
                     : answers_.empty() ? Answer{}
                     : p_index < int(answers_.size()) ? answers_[size_t(p_index)]
                                                      : answers_.back();
    if (a.silent) {  // hold the connection until the client gives up
      while (waitReadable(p_c) && p_c.recv(buf, sizeof buf) > 0) {
      }
      return;
    }
    const std::string out = "HTTP/1.1 " + std::to_string(a.status) + " " + a.reason +
                            "\r\nContent-Type: " + a.contentType + "\r\n" + a.extraHeaders +
                            "Content-Length: " + std::to_string(a.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + a.body;
    p_c.sendAll(out);
  }

  Handler handler_;
  std::unique_ptr<LoopbackTls> tls_;
  std::vector<Answer> answers_;
  int maxRequests_;
  std::chrono::steady_clock::time_point deadline_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace testsupport

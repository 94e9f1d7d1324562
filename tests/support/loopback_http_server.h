#pragma once
// A scripted HTTP server for tests: one thread on 127.0.0.1 and a free port, one request
// per connection, the scripted answers in order (then the last one again). It stops by
// itself after a bounded number of requests or a time limit, whichever comes first.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
public:
  struct Answer {
    int status = 200;
    std::string body;
    bool silent = false;  // read the request, never answer (a server that hangs)
  };
  struct Request {
    std::string method, path, headers, body;
  };

  LoopbackHttpServer(std::vector<Answer> p_answers, int p_maxRequests = 50, int p_timeLimitMs = 10000)
      : answers_(std::move(p_answers)), maxRequests_(p_maxRequests),
        deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(p_timeLimitMs)) {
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
    thread_ = std::thread([this] { run(); });
  }
  ~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& p_path) const { return "http://" + host() + p_path; }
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
  void run() {
    int served = 0;
    while (served < maxRequests_ && waitReadable(listen_)) {
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      serve(fd, served);
      ::close(fd);
      ++served;
    }
  }
  void serve(int p_fd, int p_index) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    char buf[8192];
    while (true) {
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) break;
      if (!waitReadable(p_fd)) return;
      const ssize_t n = ::recv(p_fd, buf, sizeof buf, 0);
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
    const Answer a = answers_.empty() ? Answer{}
                     : p_index < int(answers_.size()) ? answers_[size_t(p_index)]
                                                      : answers_.back();
    if (a.silent) {  // hold the connection until the client gives up
      while (waitReadable(p_fd) && ::recv(p_fd, buf, sizeof buf, 0) > 0) {
      }
      return;
    }
    const std::string out = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Type: text/html\r\n"
                            "Content-Length: " + std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n" +
                            a.body;
    ::send(p_fd, out.data(), out.size(), MSG_NOSIGNAL);
  }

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

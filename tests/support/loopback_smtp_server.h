/*
 * Binds and listens in the constructor, so a client can connect to port() as soon as construction
 * returns, then serves connections one after another on its own thread. Each connection becomes a
 * Session whose buffer feeds readLine, and serve answers the commands it reads until the client
 * quits, the connection fails, or the deadline or the stop flag ends the wait. Messages and lines
 * are shared with the test's thread under mutex_ and handed out as copies, while the connection
 * count is atomic.
 */
#pragma once
// A stub SMTP server for tests: one thread on 127.0.0.1 and a free port, one session per
// connection, speaking just enough SMTP for a client: EHLO, STARTTLS (when offered), AUTH
// LOGIN and PLAIN, MAIL, RCPT, DATA, RSET, NOOP and QUIT. With a TLS folder it offers
// STARTTLS, or speaks TLS from the start (implicit), on a throwaway certificate
// (loopback_tls.cpp). It records what it read, marking what came in clear.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_http_server.h"

namespace testsupport {

class LoopbackSmtpServer {
public:
  enum class Tls { None, StartTls, Implicit };
  struct Options {
    Tls tls = Tls::StartTls;
    std::string tlsFolder;            // where the certificate goes (TLS modes)
    std::string user = "marie", password = "s3cret-Pa55";
    bool dropAfterGreeting = false;   // a server that closes the connection at once
  };
  // One message as delivered.
  struct Message {
    std::string from;
    std::vector<std::string> rcpt;
    std::string data;  // the DATA text, dot-stuffing undone
  };

  explicit LoopbackSmtpServer(Options p_options, int p_timeLimitMs = 10000)
      : options_(std::move(p_options)),
        deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(p_timeLimitMs)) {
    // Made before the thread starts, since run and serve use tls_ without a lock. A failure here
    // throws while no socket is open and no thread runs.
    if (options_.tls != Tls::None) tls_ = std::make_unique<LoopbackTls>(options_.tlsFolder);
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 8);
    // The zeroed address leaves port 0, so the system picks a free one; getsockname reads back
    // which.
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      // Plain sends pass MSG_NOSIGNAL, but OpenSSL writes to the socket itself, so a client that
      // has gone would raise SIGPIPE and end the test program.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      run();
    });
  }
  // A thread in waitReadable sees the flag within about 50 ms. The join comes before the close
  // because the thread still polls the listening socket.
  ~LoopbackSmtpServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  LoopbackSmtpServer(const LoopbackSmtpServer&) = delete;
  LoopbackSmtpServer& operator=(const LoopbackSmtpServer&) = delete;

  int port() const { return port_; }
  std::string certificateFile() const { return tls_ ? tls_->certificateFile() : ""; }
  std::vector<Message> messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  // Every line read, prefixed "plain: " or "tls: ".
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  int connections() const { return connections_; }

  // Each character adds 6 bits, and a byte leaves as soon as 8 are held; "=" and other characters
  // outside the alphabet are skipped. For "TWE=", count goes to 6, then 12 ('M' leaves, 4 stay),
  // then 10 ('a' leaves, 2 stay and are dropped).
  static std::string decodeBase64(const std::string& p_text) {
    auto value = [](char c) -> int {
      if (c >= 'A' && c <= 'Z') return c - 'A';
      if (c >= 'a' && c <= 'z') return c - 'a' + 26;
      if (c >= '0' && c <= '9') return c - '0' + 52;
      if (c == '+') return 62;
      if (c == '/') return 63;
      return -1;
    };
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : p_text) {
      const int v = value(c);
      if (v < 0) continue;
      bits = (bits << 6) | uint32_t(v);
      count += 6;
      if (count >= 8) {
        count -= 8;
        out += char((bits >> count) & 0xff);
      }
    }
    return out;
  }

private:
  struct Session {
    int fd;
    void* tls = nullptr;
    std::string buffer;
  };

  int remainingMs() const {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now())
                   .count());
  }
  // Polls in 50 ms slices so that the stop flag and the deadline are looked at in between. It is
  // also true when the peer has closed, which the read that follows then reports.
  bool waitReadable(int p_fd) const {
    while (!stop_ && remainingMs() > 0) {
      pollfd p{p_fd, POLLIN, 0};
      const int r = ::poll(&p, 1, 50);
      if (r > 0) return true;
      if (r < 0) return false;
    }
    return false;
  }
  bool send(Session& p_s, const std::string& p_out) {
    size_t sent = 0;
    while (sent < p_out.size()) {
      const long n = p_s.tls ? LoopbackTls::write(p_s.tls, p_out.data() + sent, p_out.size() - sent)
                             : long(::send(p_s.fd, p_out.data() + sent, p_out.size() - sent, MSG_NOSIGNAL));
      if (n <= 0) return false;
      sent += size_t(n);
    }
    return true;
  }
  // One line without its CR LF; false when the client has gone.
  bool readLine(Session& p_s, std::string& p_line) {
    char buf[4096];
    for (;;) {
      // Bytes past the first CR LF stay in the session's buffer, so commands that arrive together
      // come out one call at a time, without a new read.
      const size_t eol = p_s.buffer.find("\r\n");
      if (eol != std::string::npos) {
        p_line = p_s.buffer.substr(0, eol);
        p_s.buffer.erase(0, eol + 2);
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back((p_s.tls ? "tls: " : "plain: ") + p_line);
        return true;
      }
      // OpenSSL may hold decrypted bytes it has already taken off the socket. poll cannot see them
      // and would wait for data that is already there, so pending is asked first.
      if (!(p_s.tls && LoopbackTls::pending(p_s.tls)) && !waitReadable(p_s.fd)) return false;
      const long n = p_s.tls ? LoopbackTls::read(p_s.tls, buf, sizeof buf) : long(::recv(p_s.fd, buf, sizeof buf, 0));
      if (n <= 0) return false;
      p_s.buffer.append(buf, size_t(n));
    }
  }
  static std::string upper(std::string p_text) {
    for (char& c : p_text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return p_text;
  }
  // The address between < and >.
  static std::string between(const std::string& p_line) {
    const size_t a = p_line.find('<'), b = p_line.rfind('>');
    return a == std::string::npos || b == std::string::npos || b < a ? "" : p_line.substr(a + 1, b - a - 1);
  }
  // False means the exchange broke off, not that the credentials were wrong: after a 535 or 504
  // reply the session goes on and the client may try again.
  bool authenticate(Session& p_s, const std::string& p_line) {
    const std::string u = upper(p_line);
    std::string user, pass, answer;
    if (u.rfind("AUTH PLAIN", 0) == 0) {
      // "AUTH PLAIN " is 11 characters long, so the initial response starts at position 11;
      // without one, an empty 334 challenge asks for it.
      std::string ir = p_line.size() > 11 ? p_line.substr(11) : "";
      if (ir.empty()) {
        if (!send(p_s, "334 \r\n") || !readLine(p_s, ir)) return false;
      }
      const std::string d = decodeBase64(ir);
      // The decoded text is an identity, NUL, user, NUL, password; the identity is ignored. With
      // fewer than two NULs both values stay empty and are compared as such.
      const size_t z1 = d.find('\0'), z2 = d.find('\0', z1 + 1);
      if (z1 != std::string::npos && z2 != std::string::npos) {
        user = d.substr(z1 + 1, z2 - z1 - 1);
        pass = d.substr(z2 + 1);
      }
    } else if (u.rfind("AUTH LOGIN", 0) == 0) {
      std::string a = p_line.size() > 11 ? p_line.substr(11) : "";
      if (a.empty() && (!send(p_s, "334 VXNlcm5hbWU6\r\n") || !readLine(p_s, a))) return false;
      if (!send(p_s, "334 UGFzc3dvcmQ6\r\n") || !readLine(p_s, answer)) return false;
      user = decodeBase64(a);
      pass = decodeBase64(answer);
    } else {
      return send(p_s, "504 Unrecognized authentication type\r\n");
    }
    const bool ok = user == options_.user && pass == options_.password;
    return send(p_s, ok ? "235 Authentication successful\r\n" : "535 Authentication credentials invalid\r\n");
  }
  void serve(Session& p_s) {
    // Returns before the 220 line, so the client sees the connection close without any greeting.
    if (options_.dropAfterGreeting) return;
    if (!send(p_s, "220 stub ESMTP ready\r\n")) return;
    Message current;
    std::string line;
    while (readLine(p_s, line)) {
      const std::string u = upper(line);
      bool ok = true;
      if (u.rfind("EHLO", 0) == 0 || u.rfind("HELO", 0) == 0) {
        // In a multi-line reply a dash follows the code on all lines but the last, so the 8BITMIME
        // line, with its space, must stay at the end.
        std::string out = "250-stub\r\n250-AUTH LOGIN PLAIN\r\n";
        if (options_.tls == Tls::StartTls && !p_s.tls) out += "250-STARTTLS\r\n";
        ok = send(p_s, out + "250 8BITMIME\r\n");
      } else if (u == "STARTTLS") {
        if (options_.tls != Tls::StartTls || p_s.tls) {
          ok = send(p_s, "502 Not offered\r\n");
        } else {
          ok = send(p_s, "220 Ready to start TLS\r\n");
          // What the client sent in clear behind STARTTLS is dropped, so it cannot be taken later
          // for a command that came under TLS.
          p_s.buffer.clear();
          p_s.tls = ok ? tls_->accept(p_s.fd) : nullptr;
          ok = ok && p_s.tls;
        }
      } else if (u.rfind("AUTH", 0) == 0) {
        ok = authenticate(p_s, line);
      } else if (u.rfind("MAIL FROM:", 0) == 0) {
        current = Message{};
        current.from = between(line);
        ok = send(p_s, "250 OK\r\n");
      } else if (u.rfind("RCPT TO:", 0) == 0) {
        current.rcpt.push_back(between(line));
        ok = send(p_s, "250 OK\r\n");
      } else if (u == "DATA") {
        ok = send(p_s, "354 End data with <CR><LF>.<CR><LF>\r\n");
        // A lone dot ends the text; a line starting with two dots loses one, so "..x" is kept as
        // ".x".
        std::string d;
        while (ok && (ok = readLine(p_s, d)) && d != ".") current.data += (d.rfind("..", 0) == 0 ? d.substr(1) : d) + "\r\n";
        if (ok) {
          {
            // Stored before the reply, so a client that has read "250 OK queued" finds the message
            // in messages(). The inner block frees the lock before the send, which may block.
            std::lock_guard<std::mutex> lock(mutex_);
            messages_.push_back(current);
          }
          ok = send(p_s, "250 OK queued\r\n");
        }
      } else if (u == "QUIT") {
        send(p_s, "221 Bye\r\n");
        return;
      } else if (u == "RSET" || u == "NOOP") {
        ok = send(p_s, "250 OK\r\n");
      } else {
        ok = send(p_s, "502 Command not implemented\r\n");
      }
      if (!ok) return;
    }
  }
  void run() {
    while (waitReadable(listen_)) {
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      ++connections_;
      Session s{fd, nullptr, {}};
      if (options_.tls == Tls::Implicit) s.tls = tls_->accept(fd);
      if (options_.tls != Tls::Implicit || s.tls) serve(s);
      if (s.tls) LoopbackTls::close(s.tls);
      ::close(fd);
    }
  }

  Options options_;
  std::chrono::steady_clock::time_point deadline_;
  std::unique_ptr<LoopbackTls> tls_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
  std::vector<std::string> lines_;
  std::thread thread_;
};

}  // namespace testsupport

#pragma once
// A stand-in for the space-mouse daemon: listens on a socket of a test folder (libspnav
// takes its path from SPNAV_SOCKET), answers the protocol request a client sends on
// connecting, then sends events as 8 integers (kind, values...).

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace testsupport {

class FakeSpnavDaemon {
public:
  static constexpr int32_t kMotion = 0, kPress = 1, kRelease = 2;

  explicit FakeSpnavDaemon(const std::string& p_path) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, p_path.c_str(), sizeof address.sun_path - 1);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0)
      ADD_FAILURE() << "cannot listen on " << p_path;
    thread_ = std::thread([this] { accept(); });
  }
  ~FakeSpnavDaemon() {
    ::shutdown(listener_, SHUT_RDWR);  // frees a thread still waiting for a client
    if (thread_.joinable()) thread_.join();
    close();
    ::close(listener_);
  }
  FakeSpnavDaemon(const FakeSpnavDaemon&) = delete;
  FakeSpnavDaemon& operator=(const FakeSpnavDaemon&) = delete;

  // Whether a client has connected and been answered, without waiting (for a test that
  // runs its event loop meanwhile).
  bool answered() const { return answered_; }
  // Waits until a client has connected and been answered; false when none came in time.
  bool client(int p_timeoutMs = 5000) {
    for (int waited = 0; !answered_ && waited < p_timeoutMs; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!answered_) return false;
    if (thread_.joinable()) thread_.join();
    return client_ >= 0;
  }
  void send(std::array<int32_t, 8> p_packet) {
    ASSERT_GE(client_, 0) << "no client";
    ASSERT_EQ(::write(client_, p_packet.data(), sizeof p_packet), ssize_t(sizeof p_packet));
  }
  // The daemon goes away from its client.
  void close() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
  }

private:
  void accept() {
    const int c = ::accept(listener_, nullptr, nullptr);
    if (c < 0) return;
    int32_t request = 0;
    if (::read(c, &request, sizeof request) != ssize_t(sizeof request)) {
      ::close(c);
      return;
    }
    // The protocol change request answered with version 1 in the low byte.
    const int32_t answer = (request & ~0xff) | 1;
    if (::write(c, &answer, sizeof answer) != ssize_t(sizeof answer)) {
      ::close(c);
      return;
    }
    client_ = c;
    answered_ = true;
  }
  int listener_ = -1;
  int client_ = -1;
  std::atomic<bool> answered_{false};
  std::thread thread_;
};

}  // namespace testsupport

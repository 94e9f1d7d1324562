#pragma once
// What the program asks about the machine itself: whether a network link is up, the
// host name and a stable identity. Nothing here sends anything over the network.

#include <cstdint>
#include <string>
#include <vector>

// Connection flag of a machine on a local network.
inline constexpr uint32_t kConnectionLan = 0x02;

struct NetworkInterfaceState {
  std::string name;
  bool up = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address
};

// The interfaces as the system lists them (one entry per interface); empty on failure.
std::vector<NetworkInterfaceState> ListNetworkInterfaces();
// True, with kConnectionLan in flags, when an interface other than loopback is up with an
// address; otherwise false with flags 0.
bool ConnectedThrough(const std::vector<NetworkInterfaceState>& interfaces, uint32_t& flags);

// gethostname; a failure raises EOSError.
std::string HostName();

// The operating system's name (PRETTY_NAME, else NAME, of the os-release file) and the
// machine identifier (first line of machine-id), each trimmed, joined by one blank; ""
// when neither file can be read. Empty paths take the system's files.
std::string OperatingSystemIdentity(const std::string& osReleaseFile = "", const std::string& machineIdFile = "");

// Whether the system reports a tablet PC. No desktop here gives that fact, so false; a
// tablet layer may answer true where one exists.
bool IsTablet();

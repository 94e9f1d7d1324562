/*
 * Gathers facts about the machine: its network interfaces, its host name and an identity string
 * read from text files. ListNetworkInterfaces folds the system's address list into one entry per
 * interface, and ConnectedThrough judges such a list without asking the system itself. The
 * identity joins two optional parts, for which an unreadable file is not the same as an empty
 * value.
 */
#include "platform/machine.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>

#include "platform/os_error.h"

namespace {

// Cuts control characters as well as spaces. The unsigned cast keeps UTF-8 bytes above 127 from
// comparing as negative and being cut too.
std::string trimmed(const std::string& s) {
  size_t first = 0, last = s.size();
  while (first < last && static_cast<unsigned char>(s[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
  return s.substr(first, last - first);
}

// The first file of the list that opens.
std::optional<std::ifstream> openFirst(std::initializer_list<std::string> names) {
  for (const std::string& name : names) {
    if (name.empty()) continue;
    std::ifstream in(name);
    if (in) return in;
  }
  return std::nullopt;
}

// An os-release value: quoted with " or ' (backslash escapes inside double quotes), or bare.
std::string unquoted(const std::string& raw) {
  std::string v = trimmed(raw);
  if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') return v.substr(1, v.size() - 2);
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return v;
  std::string out;
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    // Drops the backslash and keeps the byte after it, unless only the closing quote follows.
    if (v[i] == '\\' && i + 2 < v.size()) ++i;
    out += v[i];
  }
  return out;
}

std::optional<std::string> osName(const std::string& file) {
  auto in = file.empty() ? openFirst({"/etc/os-release", "/usr/lib/os-release"}) : openFirst({file});
  if (!in) return std::nullopt;
  std::string pretty, name, line;
  while (std::getline(*in, line)) {
    // If a key is repeated, its last line wins.
    if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = unquoted(line.substr(12));
    else if (line.rfind("NAME=", 0) == 0) name = unquoted(line.substr(5));
  }
  // A file that opens but has neither key gives an empty name, not nullopt.
  return trimmed(pretty.empty() ? name : pretty);
}

std::optional<std::string> machineId(const std::string& file) {
  auto in = file.empty() ? openFirst({"/etc/machine-id", "/var/lib/dbus/machine-id"}) : openFirst({file});
  if (!in) return std::nullopt;
  std::string line;
  std::getline(*in, line);
  return trimmed(line);
}

}  // namespace

std::vector<NetworkInterfaceState> ListNetworkInterfaces() {
  std::vector<NetworkInterfaceState> result;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return result;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    NetworkInterfaceState* state = nullptr;
    // The system lists an interface once per address, so its name can come back; the facts of
    // those entries are merged. The search is redone each time because emplace_back may move the
    // elements.
    for (auto& s : result)
      if (s.name == a->ifa_name) state = &s;
    if (!state) {
      state = &result.emplace_back();
      state->name = a->ifa_name;
    }
    state->up = state->up || (a->ifa_flags & IFF_UP);
    state->loopback = state->loopback || (a->ifa_flags & IFF_LOOPBACK);
    // An interface without an address can have a null ifa_addr.
    int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
    state->hasAddress = state->hasAddress || family == AF_INET || family == AF_INET6;
  }
  ::freeifaddrs(list);
  return result;
}

bool ConnectedThrough(const std::vector<NetworkInterfaceState>& interfaces, uint32_t& flags) {
  flags = 0;
  for (const auto& i : interfaces)
    if (i.up && !i.loopback && i.hasAddress) {
      flags = kConnectionLan;
      return true;
    }
  return false;
}

std::string HostName() {
  char buffer[256] = {};
  // The last byte of the zeroed buffer is held back, so the name stays terminated even when it is
  // cut short.
  if (::gethostname(buffer, sizeof buffer - 1) != 0) RaiseOSError(errno);
  return buffer;
}

std::string OperatingSystemIdentity(const std::string& osReleaseFile, const std::string& machineIdFile) {
  std::optional<std::string> name = osName(osReleaseFile);
  std::optional<std::string> id = machineId(machineIdFile);
  if (!name && !id) return {};
  // A missing part keeps the blank: without a name, the identifier "abc" gives " abc".
  return name.value_or("") + " " + id.value_or("");
}

bool IsTablet() { return false; }

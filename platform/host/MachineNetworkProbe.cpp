#include "platform/host/MachineNetworkProbe.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "platform/analytics/LSEndpoint.h"

namespace bt {

namespace {

constexpr const char* kHostSetting = "analytics.host";
// Documentation addresses: nothing answers there, but the kernel's route to
// them is the route to the outside world. No packet is ever sent to them.
constexpr const char* kOutsideV4 = "198.51.100.1";
constexpr const char* kOutsideV6 = "2001:db8::1";
// NetworkManager's NM_STATE_CONNECTED_LOCAL: some connection is up.
constexpr uint32_t kNmConnectedLocal = 50;

bool SameAddress(const sockaddr* a, const sockaddr_storage& b) {
  if (!a || a->sa_family != b.ss_family) return false;
  if (a->sa_family == AF_INET)
    return reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr ==
           reinterpret_cast<const sockaddr_in*>(&b)->sin_addr.s_addr;
  if (a->sa_family == AF_INET6)
    return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr,
                       &reinterpret_cast<const sockaddr_in6*>(&b)->sin6_addr, sizeof(in6_addr)) == 0;
  return false;
}

/// The local address the kernel would send from to `address`, or none without a route.
bool SourceAddressFor(const std::string& address, sockaddr_storage& source) {
  sockaddr_storage to{};
  socklen_t len = 0;
  if (inet_pton(AF_INET, address.c_str(), &reinterpret_cast<sockaddr_in*>(&to)->sin_addr) == 1) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&to);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(9);
    len = sizeof(sockaddr_in);
  } else if (inet_pton(AF_INET6, address.c_str(), &reinterpret_cast<sockaddr_in6*>(&to)->sin6_addr) == 1) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&to);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(9);
    len = sizeof(sockaddr_in6);
  } else {
    return false;
  }
  int fd = socket(to.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A UDP connect only looks the route up; it fails (ENETUNREACH) without one.
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&to), len) == 0;
  socklen_t slen = sizeof(source);
  ok = ok && getsockname(fd, reinterpret_cast<sockaddr*>(&source), &slen) == 0;
  close(fd);
  return ok;
}

}  // namespace

// NetworkManager on the system bus, asked without waiting: each probe sends
// the questions when none is open and reads whatever answers have come.
struct MachineNetworkProbe::NetworkManager {
  sd_bus* bus = nullptr;
  sd_bus_slot* stateCall = nullptr;
  sd_bus_slot* typeCall = nullptr;
  /// NetworkManager answered: its state counts.
  bool present = false;
  uint32_t state = 0;
  std::string primaryType;

  ~NetworkManager() {
    sd_bus_slot_unref(stateCall);
    sd_bus_slot_unref(typeCall);
    sd_bus_flush_close_unref(bus);
  }

  static int OnState(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* nm = static_cast<NetworkManager*>(self);
    nm->stateCall = sd_bus_slot_unref(nm->stateCall);
    uint32_t value = 0;
    bool read = !sd_bus_message_is_method_error(m, nullptr) && sd_bus_message_read(m, "v", "u", &value) >= 0;
    if (!read && !sd_bus_message_is_method_error(m, nullptr)) {
      // Some services send the state as a signed number.
      int32_t signedValue = 0;
      sd_bus_message_rewind(m, 1);
      read = sd_bus_message_read(m, "v", "i", &signedValue) >= 0 && signedValue >= 0;
      value = static_cast<uint32_t>(signedValue);
    }
    // Not running (or not answering): the routes alone decide.
    nm->present = read;
    if (read) nm->state = value;
    return 0;
  }
  static int OnType(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* nm = static_cast<NetworkManager*>(self);
    nm->typeCall = sd_bus_slot_unref(nm->typeCall);
    const char* type = nullptr;
    if (!sd_bus_message_is_method_error(m, nullptr) && sd_bus_message_read(m, "v", "s", &type) >= 0 && type)
      nm->primaryType = type;
    return 0;
  }

  void AskFor(const char* property, sd_bus_message_handler_t handler, sd_bus_slot** slot) {
    if (*slot) return;  // the last question is still open
    sd_bus_message* m = nullptr;
    if (sd_bus_message_new_method_call(bus, &m, "org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager",
                                       "org.freedesktop.DBus.Properties", "Get") < 0)
      return;
    // Asking must not start NetworkManager where it is installed but stopped.
    sd_bus_message_set_auto_start(m, 0);
    if (sd_bus_message_append(m, "ss", "org.freedesktop.NetworkManager", property) >= 0)
      sd_bus_call_async(bus, slot, m, handler, this, 2'000'000);
    sd_bus_message_unref(m);
  }

  void Refresh() {
    while (sd_bus_process(bus, nullptr) > 0) {
    }
    AskFor("State", OnState, &stateCall);
    AskFor("PrimaryConnectionType", OnType, &typeCall);
    // Written out now as far as the socket takes it; nothing here waits for the bus.
    while (sd_bus_process(bus, nullptr) > 0) {
    }
  }
};

MachineNetworkProbe::MachineNetworkProbe(RouteLookup routes) : routes_(std::move(routes)) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_system(&bus) < 0) {
    Log::Info("network: no system bus; the routes alone say whether the game is online");
    return;
  }
  nm_ = std::make_unique<NetworkManager>();
  nm_->bus = bus;
}

MachineNetworkProbe::~MachineNetworkProbe() = default;

std::string MachineNetworkProbe::RouteTarget(const std::string& hostSetting) {
  auto base = LSEndpoint::BaseUrl(hostSetting);
  if (!base) return "";
  std::string rest = base.value().substr(base.value().find("://") + 3);
  std::string host;
  if (!rest.empty() && rest.front() == '[') host = rest.substr(1, rest.find(']') - 1);
  else host = rest.substr(0, rest.find(':'));
  if (host == "localhost") return "127.0.0.1";
  in6_addr buf{};
  if (inet_pton(AF_INET, host.c_str(), &buf) == 1 || inet_pton(AF_INET6, host.c_str(), &buf) == 1) return host;
  return "";
}

NetworkState MachineNetworkProbe::RouteState(const std::string& address) {
  sockaddr_storage source{};
  bool routed = false;
  if (!address.empty()) routed = SourceAddressFor(address, source);
  else routed = SourceAddressFor(kOutsideV4, source) || SourceAddressFor(kOutsideV6, source);
  if (!routed) return {};
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  NetworkState out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!SameAddress(i->ifa_addr, source)) continue;
    bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    if (!up) continue;
    out.reachable = true;
    std::error_code ec;
    out.wifi = std::filesystem::exists(std::filesystem::path("/sys/class/net") / i->ifa_name / "wireless", ec);
    break;
  }
  freeifaddrs(list);
  return out;
}

NetworkState MachineNetworkProbe::Probe() {
  auto now = std::chrono::steady_clock::now();
  if (now < next_) return last_;
  next_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(refreshSeconds));
  std::string target = RouteTarget(Settings::Get().GetString(kHostSetting));
  NetworkState s = routes_(target);
  // A service on this machine needs no network at all, whatever NetworkManager says.
  bool loopback = target.rfind("127.", 0) == 0 || target == "::1";
  if (nm_) {
    nm_->Refresh();
    if (nm_->present && !loopback) {
      s.reachable = s.reachable && nm_->state >= kNmConnectedLocal;
      s.wifi = s.reachable && nm_->primaryType == "802-11-wireless";
    }
  }
  last_ = s;
  return s;
}

}  // namespace bt

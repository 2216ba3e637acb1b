// The machine's own answer to "is the game online?": the route the kernel
// would take to the tracking service's host (the setting "analytics.host";
// without it, to the outside world) must leave through an interface that is
// up and running. When NetworkManager runs, its state must also say
// connected; its primary connection tells Wi-Fi from the rest (without it, a
// route through a wireless interface is Wi-Fi).
//
// Nothing here blocks the frame: the route lookup is a connect() of a UDP
// socket (no packet is sent, no name is resolved) and NetworkManager is asked
// over the system bus without waiting, its answer read on a later probe. The
// answer is kept for kRefreshSeconds.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/NetworkProbe.h"

namespace bt {

class MachineNetworkProbe : public NetworkProbe {
 public:
  /// Seconds one answer is kept before the machine is asked again.
  static constexpr double kRefreshSeconds = 1.0;

  /// Looks the route to an address up (RouteState; tests give their own).
  using RouteLookup = std::function<NetworkState(const std::string& address)>;

  explicit MachineNetworkProbe(RouteLookup routes = RouteState);
  ~MachineNetworkProbe() override;

  NetworkState Probe() override;
  /// Seconds an answer is kept (tests set 0 to read NetworkManager's answers as they come).
  double refreshSeconds = kRefreshSeconds;

  /// The address the route is looked up for: the host of "analytics.host"
  /// when it is an IP address or "localhost"; empty for a name (the route to
  /// the outside world stands in for it, as a name is not resolved here).
  static std::string RouteTarget(const std::string& hostSetting);
  /// The route to `address` (empty: to the outside world) and its interface:
  /// reachable when that interface is up and running.
  static NetworkState RouteState(const std::string& address);

 private:
  struct NetworkManager;
  RouteLookup routes_;
  std::unique_ptr<NetworkManager> nm_;
  NetworkState last_;
  std::chrono::steady_clock::time_point next_{};
};

}  // namespace bt

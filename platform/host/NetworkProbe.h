// Whether the desktop is online, as the host answers "network available" and
// "Wi-Fi available". The game's host asks the machine (MachineNetworkProbe);
// tests hand the host a probe of their own to play a network that goes away
// and comes back.
#pragma once

namespace bt {

struct NetworkState {
  /// Some network reaches the tracking service's host (or, without one, the outside).
  bool reachable = false;
  /// That network is a wireless one.
  bool wifi = false;
};

class NetworkProbe {
 public:
  virtual ~NetworkProbe() = default;
  /// The state now; asked often (every frame while events wait), so it must be cheap.
  virtual NetworkState Probe() = 0;
};

}  // namespace bt

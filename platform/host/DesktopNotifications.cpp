#include "platform/host/DesktopNotifications.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace bt {

namespace {
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr uint64_t kReplyTimeoutUsec = 10'000'000;
}  // namespace

struct FreedesktopNotifications::Bus {
  sd_bus* bus = nullptr;
  /// One open call per notification sent; unref'd when its answer has been read.
  std::vector<sd_bus_slot*> calls;
  ~Bus() {
    for (sd_bus_slot* s : calls) sd_bus_slot_unref(s);
    sd_bus_flush_close_unref(bus);
  }
};

FreedesktopNotifications::FreedesktopNotifications() = default;
FreedesktopNotifications::~FreedesktopNotifications() = default;

void FreedesktopNotifications::SayOnce(const std::string& why) {
  if (said_) return;
  said_ = true;
  Log::Warning("reminders: " + why + "; reminders are not shown on this desktop");
}

bool FreedesktopNotifications::Connect() {
  if (bus_) return true;
  sd_bus* bus = nullptr;
  // The session bus of this login ($DBUS_SESSION_BUS_ADDRESS, else the user's
  // runtime folder); never one launched for us.
  int r = sd_bus_open_user(&bus);
  if (r < 0) {
    SayOnce(std::string("no session bus (") + std::strerror(-r) + ")");
    return false;
  }
  bus_ = std::make_unique<Bus>();
  bus_->bus = bus;
  return true;
}

void FreedesktopNotifications::Show(const std::string& title, const std::string& body, const std::string& soundFile) {
  if (!Connect()) return;
  sd_bus* bus = bus_->bus;
  sd_bus_message* m = nullptr;
  int r = sd_bus_message_new_method_call(bus, &m, kService, kPath, kService, "Notify");
  // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
  if (r >= 0) r = sd_bus_message_append(m, "susss", kAppName, 0u, "", title.c_str(), body.c_str());
  if (r >= 0) r = sd_bus_message_append(m, "as", 0);
  if (r >= 0) r = sd_bus_message_open_container(m, 'a', "{sv}");
  if (r >= 0 && !soundFile.empty()) r = sd_bus_message_append(m, "{sv}", "sound-file", "s", soundFile.c_str());
  if (r >= 0) r = sd_bus_message_close_container(m);
  if (r >= 0) r = sd_bus_message_append(m, "i", -1);
  sd_bus_slot* slot = nullptr;
  if (r >= 0)
    r = sd_bus_call_async(
        bus, &slot, m,
        [](sd_bus_message* reply, void* self, sd_bus_error*) {
          auto* me = static_cast<FreedesktopNotifications*>(self);
          --me->pending_;
          if (const sd_bus_error* e = sd_bus_message_get_error(reply)) {
            me->SayOnce(std::string("the notification service did not take a reminder (") +
                        (e->name ? e->name : "error") + ")");
            return 0;
          }
          ++me->shown_;
          me->said_ = false;  // it works (again): a later failure is worth a line
          return 0;
        },
        this, kReplyTimeoutUsec);
  sd_bus_message_unref(m);
  if (r < 0) {
    SayOnce(std::string("a reminder could not be sent (") + std::strerror(-r) + ")");
    // A broken connection is not used again; the next reminder connects afresh.
    bus_.reset();
    pending_ = 0;
    return;
  }
  ++pending_;
  bus_->calls.push_back(slot);
  // Written out by the next Pump: sending never waits for the bus.
}

void FreedesktopNotifications::Pump() {
  if (!bus_) return;
  while (sd_bus_process(bus_->bus, nullptr) > 0) {
  }
  if (pending_ == 0 && !bus_->calls.empty()) {
    for (sd_bus_slot* s : bus_->calls) sd_bus_slot_unref(s);
    bus_->calls.clear();
  }
  if (sd_bus_is_open(bus_->bus) <= 0) {
    SayOnce("the session bus went away");
    bus_.reset();
    pending_ = 0;
  }
}

}  // namespace bt

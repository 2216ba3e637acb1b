// Where the desktop shows a reminder that has fallen due: a notification of
// the freedesktop notification service ("org.freedesktop.Notifications") on
// the session bus, the service every Linux desktop runs.
//
// Nothing waits for the service: Notify is sent without blocking and its
// answer is read on a later frame (Pump). Without a session bus, or when no
// service answers, one line says so and the game goes on; a later reminder
// tries again, and says so again only after one has been shown.
#pragma once

#include <memory>
#include <string>

namespace bt {

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  /// Shows one notification; `soundFile` (a path, may be empty) is played with it where the service can.
  virtual void Show(const std::string& title, const std::string& body, const std::string& soundFile) = 0;
  /// Reads what the service has answered; called every frame.
  virtual void Pump() {}
};

class FreedesktopNotifications : public NotificationService {
 public:
  /// The application name the service shows with each notification.
  static constexpr const char* kAppName = "Brimtide";

  FreedesktopNotifications();
  ~FreedesktopNotifications() override;

  void Show(const std::string& title, const std::string& body, const std::string& soundFile) override;
  void Pump() override;

  /// Notifications sent and not yet answered.
  int Pending() const { return pending_; }
  /// Notifications the service has taken.
  int Shown() const { return shown_; }

 private:
  struct Bus;
  bool Connect();
  void SayOnce(const std::string& why);
  std::unique_ptr<Bus> bus_;
  int pending_ = 0;
  int shown_ = 0;
  bool said_ = false;
};

}  // namespace bt

/*
 * Turns the host setting into a normalised base URL, or into a failure that carries the reason.
 * BaseUrl peels the text from the left (scheme, one trailing slash, then host and port), and the
 * first check that fails decides the message. The helpers keep no state and judge one piece each;
 * the URL is put together only after the pieces have passed.
 */
#include "platform/analytics/LSEndpoint.h"

#include <cctype>

#include "engine/core/ParseNumber.h"

namespace bt {

namespace {
using R = Result<std::string>;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

/// Letters, digits and inner hyphens in dot-separated labels of 1..63 characters (IPv4 fits too).
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  size_t start = 0;
  // `<=` rather than `<`, so that a trailing dot gives one more, empty label: "a." comes back with
  // start 2 and size 2 and is refused.
  while (start <= host.size()) {
    size_t dot = host.find('.', start);
    std::string_view label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

bool IsIPv6(std::string_view inner) {
  if (inner.size() < 2 || inner.find(':') == std::string_view::npos) return false;
  for (char c : inner)
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
  return true;
}
}  // namespace

Result<std::string> LSEndpoint::BaseUrl(std::string_view setting) {
  if (setting.empty()) return R::Fail("empty");
  for (char c : setting)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return R::Fail("it holds spaces or control characters");

  // Without "://" the setting is taken as plain HTTP, so "host:8080" keeps its colon for the port
  // split below.
  std::string scheme = "http";
  std::string_view rest = setting;
  if (size_t sep = setting.find("://"); sep != std::string_view::npos) {
    scheme = Lower(setting.substr(0, sep));
    if (scheme != "http" && scheme != "https")
      return R::Fail("the scheme \"" + scheme + "\" is neither http nor https");
    rest = setting.substr(sep + 3);
  }
  // "host/" names the root, which is where "/track.do" goes anyway.
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (rest.find('@') != std::string_view::npos) return R::Fail("it carries user information");
  // Only one slash has been removed, so "host//" still holds one and is refused here.
  if (size_t p = rest.find_first_of("/?#\\"); p != std::string_view::npos)
    return R::Fail("it carries a path, query or fragment (\"" + std::string(rest.substr(p)) + "\")");

  std::string_view host = rest, port;
  // Brackets are handled first because an IPv6 address has colons of its own, which the split at
  // the first colon would take for a port.
  if (!rest.empty() && rest.front() == '[') {
    size_t close = rest.find(']');
    if (close == std::string_view::npos || !IsIPv6(rest.substr(1, close - 1)))
      return R::Fail("\"" + std::string(rest) + "\" is not a bracketed IPv6 address");
    host = rest.substr(0, close + 1);
    std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return R::Fail("unexpected text after the IPv6 address");
      port = after.substr(1);
      if (port.empty()) return R::Fail("the port is empty");
    }
  } else {
    // An unbracketed "fe80::1" splits into host "fe80" and port ":1", which the digit check then
    // refuses.
    size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
      host = rest.substr(0, colon);
      port = rest.substr(colon + 1);
      if (port.empty()) return R::Fail("the port is empty");
    }
    if (host.empty()) return R::Fail("it names no host");
    if (!IsHostName(host))
      return R::Fail("the host \"" + std::string(host) + "\" is not a host name (letters, digits, '-' and '.')");
  }
  // An empty port here means none was given, since a bare trailing colon has already been refused.
  if (!port.empty()) {
    if (!IsDigits(port) || !ParseNumberIn(port, 1, 65535))
      return R::Fail("the port \"" + std::string(port) + "\" is not a number from 1 to 65535");
  }
  std::string base = scheme + "://" + Lower(host);
  if (!port.empty()) base += ":" + std::string(port);
  return base;
}

}  // namespace bt

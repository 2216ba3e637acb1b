#include "platform/analytics/LSEventBody.h"

#include <cstdio>

namespace bt {

std::string LSEventBody::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof(buf), "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string LSEventBody::Build(const LSEventFields& f, const std::vector<LSValue>& values) {
  // The event object gets a comma after every member and loses the last one
  // before its brace, so with no values the object ends right after "time".
  std::string event = "{";
  event += "\"action\":\"" + Escape(f.action) + "\",";
  event += "\"level\":" + f.level + ",";
  event += "\"time\":\"" + std::to_string(f.time) + "\",";
  for (size_t i = 0; i < values.size(); ++i)
    event += "\"v" + std::to_string(i + 1) + "\":\"" + Escape(values[i].Text()) + "\",";
  event.pop_back();
  event += "}";

  std::string body = "{";
  body += "\"app\":\"" + Escape(f.app) + "\",";
  body += "\"client\":\"Android\",";
  body += "\"uid\":\"" + Escape(f.uid) + "\",";
  body += "\"ver\":\"" + Escape(f.ver) + "\",";
  body += "\"confVersion\":1000,";
  body += "\"fbid\":null,";
  body += "\"events\":[" + event + "]";
  body += "}";
  return body;
}

}  // namespace bt

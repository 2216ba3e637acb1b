#include "platform/analytics/LSEventBody.h"

#include "format/JsonText.h"

#include <cstdio>

namespace bt {

std::string LSEventBody::Escape(std::string_view text) { return EscapeJsonString(text); }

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

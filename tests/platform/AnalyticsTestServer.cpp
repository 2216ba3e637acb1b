// The analytics tests talk to the same one-thread loopback server as the HTTP
// client's tests; it is compiled into this executable from there.
#include "tests/net/TestHttpServer.cpp"  // NOLINT(bugprone-suspicious-include)

#pragma once

#include <string>

namespace tools
{

// The socket work of the HTTP stand-ins of the tools and tests, which serve on 127.0.0.1 only.
// A listening socket on the port (0: any free one), its port in boundPort; std::runtime_error when the
// system refuses.
int ListenOnLoopback(int port, int& boundPort);
// Sends every byte unless the peer goes away.
void SendAll(int connection, const std::string& bytes);
// The reason phrase of the statuses the stand-ins answer with.
const char* ReasonPhrase(int status);

} // namespace tools

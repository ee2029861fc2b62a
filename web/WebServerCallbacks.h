#pragma once
// The functions libmicrohttpd calls, each handing its call to the WebServer
// given to it as `server`.
#include <QString>

#include <microhttpd.h>

namespace kelvaro::WebServerCallbacks
{

MHD_Result Accept(void* server, const sockaddr* address, socklen_t);
MHD_Result Request(void* server, MHD_Connection* connection, const char* url, const char* method,
                   const char*, const char* uploadData, size_t* uploadSize, void** state);
void Connection(void* server, MHD_Connection* connection, void** context,
                MHD_ConnectionNotificationCode code);
void* RequestLine(void* server, const char* uri, MHD_Connection* connection);
void Completed(void* server, MHD_Connection*, void** state, MHD_RequestTerminationCode code);

// An IPv4 or IPv6 address as text; empty for another kind.
QString AddressText(const sockaddr* address);

} // namespace kelvaro::WebServerCallbacks

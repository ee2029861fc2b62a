#include "web/WebServerCallbacks.h"

#include "web/WebServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace kelvaro::WebServerCallbacks
{

QString AddressText(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return QString::fromLatin1(text);
}

MHD_Result Accept(void* server, const sockaddr* address, socklen_t)
{
    return MHD_Result(static_cast<WebServer*>(server)->OnAccept(AddressText(address)));
}

MHD_Result Request(void* server, MHD_Connection* connection, const char* url, const char* method,
                   const char*, const char* uploadData, size_t* uploadSize, void** state)
{
    return MHD_Result(static_cast<WebServer*>(server)->OnRequest(connection, url, method,
                                                                 uploadData, uploadSize, state));
}

void Connection(void* server, MHD_Connection* connection, void** context,
                MHD_ConnectionNotificationCode code)
{
    static_cast<WebServer*>(server)->OnConnection(connection, context,
                                                  code == MHD_CONNECTION_NOTIFY_STARTED);
}

void* RequestLine(void* server, const char*, MHD_Connection* connection)
{
    return static_cast<WebServer*>(server)->OnRequestLine(connection);
}

void Completed(void* server, MHD_Connection*, void** state, MHD_RequestTerminationCode code)
{
    static_cast<WebServer*>(server)->OnCompleted(state, int(code));
}

} // namespace kelvaro::WebServerCallbacks

// A connected TCP pair on 127.0.0.1: a caller's end and the end a host
// hands to the door, for tests of hang-ups that only TCP shows.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

struct TcpPair {
    int caller = -1;
    int host = -1;
};

// `hostInheritable`: the host's end without close-on-exec, as a door inherits it.
inline void ConnectTcpPair(TcpPair& pair, bool hostInheritable) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    pair.caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(connect(pair.caller, reinterpret_cast<sockaddr*>(&address), size), 0);
    pair.host = accept4(listener, nullptr, nullptr, hostInheritable ? 0 : SOCK_CLOEXEC);
    close(listener);
}

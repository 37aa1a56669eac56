#include "net/RouteChangeWatch.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cerrno>
#include <unistd.h>

namespace taviro {

RouteChangeWatch::RouteChangeWatch()
{
    m_socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (m_socket < 0) {
        return;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

RouteChangeWatch::~RouteChangeWatch()
{
    if (m_socket >= 0) {
        ::close(m_socket);
    }
}

bool RouteChangeWatch::changedSinceAsked()
{
    if (m_socket < 0) {
        return true;
    }
    bool changed = false;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count > 0) {
            changed = true;
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return changed;
        }
        // Messages were dropped (ENOBUFS) and the queue restarts empty; anything else leaves the
        // socket of no use, and the tables are read every time from now on.
        if (count < 0 && errno == ENOBUFS) {
            changed = true;
            continue;
        }
        ::close(m_socket);
        m_socket = -1;
        return true;
    }
}

} // namespace taviro

#pragma once

namespace taviro {

// Tells whether the kernel's routing tables may have changed since the last time asked, from the
// route messages it sends to a netlink socket of this network namespace. Reading the tables from
// /proc walks them whole in the kernel every time; asking here costs one call that finds nothing
// on nearly every second. Where the socket cannot be had, or messages were lost, the answer is
// "changed", so the caller reads the tables as it would without it.
class RouteChangeWatch
{
public:
    RouteChangeWatch();
    ~RouteChangeWatch();
    RouteChangeWatch(const RouteChangeWatch&) = delete;
    RouteChangeWatch& operator=(const RouteChangeWatch&) = delete;

    bool changedSinceAsked();

private:
    int m_socket = -1;
};

} // namespace taviro

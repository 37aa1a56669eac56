# A link for the recorder benches to watch: source it. Two network namespaces joined by a veth
# pair; the watched end carries the default route, which is how the recorder's interfaces backend
# finds the connection. Sets work (a temporary folder), watched, peer and link; `pids` collects
# the processes that the exit ends before the namespaces and the folder go. `steady_traffic`
# starts 20 packets of 1,400 bytes a second each way.
#   WATCHED_SUBNET (e.g. 10.203.0) must be set before sourcing.
work=$(mktemp -d)
watched=tvb$$w
peer=tvb$$p
link=tvbw$$
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    ip netns del "$watched" 2>/dev/null || true
    ip netns del "$peer" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$watched"
ip netns add "$peer"
ip link add "$link" netns "$watched" type veth peer name "${link}p" netns "$peer"
ip -n "$watched" addr add "$WATCHED_SUBNET.1/24" dev "$link"
ip -n "$peer" addr add "$WATCHED_SUBNET.2/24" dev "${link}p"
ip -n "$watched" link set "$link" up
ip -n "$watched" link set lo up
ip -n "$peer" link set "${link}p" up
ip -n "$watched" route add default via "$WATCHED_SUBNET.2"

steady_traffic() {
    ip netns exec "$peer" ping -q -i 0.05 -s 1400 "$WATCHED_SUBNET.1" >/dev/null 2>&1 &
    pids+=($!)
}

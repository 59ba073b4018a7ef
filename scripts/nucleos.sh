#!/usr/bin/env bash
# Prints how many processors this process may use: its CPU affinity (nproc, which taskset
# narrows), capped by a cgroup CPU quota (a container limited to 2 CPUs on a bigger host
# still sees every processor in its affinity).
#
# --testes: how many tests CTest runs at once, twice that: a test spends much of its time
# waiting (on the disk, on the database engine's locks, on a server it started), and a
# second test per processor uses that time.
n=$(nproc)
cota=""
if [ -r /sys/fs/cgroup/cpu.max ]; then
    read -r q p < /sys/fs/cgroup/cpu.max
    [ "$q" != "max" ] && cota="$q $p"
elif [ -r /sys/fs/cgroup/cpu/cpu.cfs_quota_us ] && [ -r /sys/fs/cgroup/cpu/cpu.cfs_period_us ]; then
    q=$(cat /sys/fs/cgroup/cpu/cpu.cfs_quota_us)
    p=$(cat /sys/fs/cgroup/cpu/cpu.cfs_period_us)
    [ "$q" -gt 0 ] && cota="$q $p"
fi
if [ -n "$cota" ]; then
    set -- $cota
    if [ "$2" -gt 0 ]; then
        c=$(( ($1 + $2 - 1) / $2 ))
        [ "$c" -lt "$n" ] && n=$c
    fi
fi
[ "$n" -lt 1 ] && n=1
if [ "${1:-}" = --testes ]; then
    n=$((2 * n))
fi
echo "$n"

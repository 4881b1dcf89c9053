#!/usr/bin/python3
"""The COUNT processors of this process's set that were idlest over one second, as taskset's
list: the Windows start is timed there, away from the builds that share the machine.

    idlest_cpus.py COUNT
"""

import os
import sys
import time


def idle_times():
    """Each processor's idle and waiting time so far, from /proc/stat."""
    times = {}
    with open("/proc/stat") as stat:
        for line in stat:
            name, *fields = line.split()
            if name.startswith("cpu") and name != "cpu":
                times[int(name[3:])] = int(fields[3]) + int(fields[4])
    return times


def main():
    count = int(sys.argv[1])
    allowed = os.sched_getaffinity(0)
    before = idle_times()
    time.sleep(1)
    after = idle_times()
    idlest = sorted((cpu for cpu in after if cpu in allowed), key=lambda cpu: before.get(cpu, 0) - after[cpu])
    print(",".join(str(cpu) for cpu in sorted(idlest[:count])))


main()

#!/usr/bin/env python3
"""Groups the backtraces TARNWICK_ALLOC_TRACE prints by where they come from.

    TARNWICK_ALLOC_TRACE=1000 build/release/bench/bench_X 2>&1 >/dev/null \
        | c++filt | bench/support/alloc_trace_summary.py [frames]

Prints each call site (the first `frames` callers above the allocator, default 4) with how many
of the traced allocations came from it, most first. Frames of functions with internal linkage
show as the program's name; `addr2line -f -C -e <program> 0x<offset>` names them.
"""
import collections
import re
import sys

ALLOCATOR = ('malloc', 'calloc', 'realloc', 'posix_memalign', 'aligned_alloc', 'memalign',
             'operator new(unsigned long)', 'btAlignedAllocInternal(unsigned long, int)')


def main():
    depth = int(sys.argv[1]) if len(sys.argv) > 1 else 4
    traces = sys.stdin.read().split('--- allocation while tracing, backtrace:\n')[1:]
    sites = collections.Counter()
    for trace in traces:
        frames = [line for line in trace.split('\n') if line.strip()]
        names = []
        for line in frames[1:]:  # the first frame is the counter itself
            match = re.search(r'\((.*)\+0x[0-9a-f]+\)\[', line)
            name = match.group(1) if match and match.group(1) else line.split('(')[0].split('/')[-1]
            if name in ALLOCATOR or (not (match and match.group(1)) and 'libLinearMath' in line):
                continue
            names.append(name[:110])
            if len(names) >= depth:
                break
        sites[' <- '.join(names)] += 1
    for site, count in sites.most_common(40):
        print(count, site)


if __name__ == '__main__':
    main()

"""What the kernel counts for a running process, read from /proc: a number
of its status or io files, and the voluntary context switches of all its
threads (how often each went back to waiting)."""

from pathlib import Path


def counted(path, key):
    """The number after `key:` in a /proc file of such lines; 0 for a task
    that ended meanwhile."""
    try:
        lines = Path(path).read_text().splitlines()
    except OSError:
        return 0
    return next((int(line.split()[1]) for line in lines if line.startswith(key + ":")), 0)


def voluntary_switches(pid):
    """The voluntary context switches of all the process's threads so far."""
    return sum(counted(task / "status", "voluntary_ctxt_switches") for task in Path(f"/proc/{pid}/task").iterdir())

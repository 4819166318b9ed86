"""Which files of a folder a program opens, seen through inotify.

    with OpenedFiles(folder) as opened:
        ...start something...
        assert opened.wait_for("chronel.hlp", timeout=10)

Only the names of files opened inside the folder itself are recorded; the
watch ends when the block ends.
"""

import ctypes
import os
import select
import struct
import time

IN_OPEN = 0x00000020
IN_NONBLOCK = os.O_NONBLOCK
IN_CLOEXEC = os.O_CLOEXEC
EVENT_HEADER = struct.Struct("iIII")  # wd, mask, cookie, len

_libc = ctypes.CDLL(None, use_errno=True)


class OpenedFiles:
    def __init__(self, folder):
        self.folder = os.fsencode(str(folder))
        self.names = set()
        self._fd = -1

    def __enter__(self):
        self._fd = _libc.inotify_init1(IN_NONBLOCK | IN_CLOEXEC)
        if self._fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        if _libc.inotify_add_watch(self._fd, self.folder, IN_OPEN) < 0:
            error = ctypes.get_errno()
            os.close(self._fd)
            raise OSError(error, "inotify_add_watch", self.folder)
        return self

    def __exit__(self, *exc):
        os.close(self._fd)
        return False

    def _collect(self, wait):
        if not select.select([self._fd], [], [], wait)[0]:
            return
        data = os.read(self._fd, 65536)
        offset = 0
        while offset < len(data):
            _, _, _, length = EVENT_HEADER.unpack_from(data, offset)
            offset += EVENT_HEADER.size
            name = data[offset:offset + length].rstrip(b"\0")
            offset += length
            if name:
                self.names.add(os.fsdecode(name))

    def wait_for(self, name, timeout):
        """Waits until `name` has been opened; True when it was."""
        deadline = time.monotonic() + timeout
        while name not in self.names:
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            self._collect(min(left, 0.1))
        return True

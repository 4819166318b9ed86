#pragma once

#include <QByteArray>

#include <optional>

// Whether the program turns off the X server's shared memory for its
// repaints, given QT_XCB_NO_MITSHM as the session set it (none when unset).
// Qt turns it off whenever the variable is set, whatever its value; the
// program runs with the variable set ("1") when this is true and unset when
// it is false.
bool XcbSharedMemoryOff(const std::optional<QByteArray>& requested);

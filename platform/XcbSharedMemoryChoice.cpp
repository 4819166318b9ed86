#include "platform/XcbSharedMemoryChoice.h"

#include <algorithm>
#include <array>

// The clock repaints a few hundred pixels a second, or a minute. Through the
// X server's shared memory each such repaint first waits for the server to
// confirm it has read the one before, a round trip between two threads that
// costs the idle clock more than sending the pixels over the connection: off
// unless the user asked for it. A user who writes "0" (or false, no, off)
// asks for it, though Qt would read that as off.
bool XcbSharedMemoryOff(const std::optional<QByteArray>& requested)
{
    if (!requested)
        return true;
    static constexpr std::array<const char*, 4> Declined{"0", "false", "no", "off"};
    const QByteArray value = requested->trimmed().toLower();
    return std::none_of(Declined.begin(), Declined.end(), [&value](const char* word) { return value == word; });
}

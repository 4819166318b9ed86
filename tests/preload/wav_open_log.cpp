// Preloaded into the program by the long-running end-to-end tests: appends
// a line to $CHRONEL_OPEN_LOG for every opening of a .wav file, stamped with
// the wall-clock time the program itself sees (faked by libfaketime when it
// is preloaded too). Which sound started at which second of the clock's day
// is then known without asking the program anything.
#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

OpenFunction RealOpen()
{
    static auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    return real;
}

bool IsWave(const char* path)
{
    const size_t length = path ? std::strlen(path) : 0;
    return length >= 4 && strcasecmp(path + length - 4, ".wav") == 0;
}

void Note(const char* path)
{
    const char* log = std::getenv("CHRONEL_OPEN_LOG");
    if (!log || !IsWave(path))
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char line[4200];
    const int length = std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d:%02d.%03ld %s\n",
                                     local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, local.tm_sec, now.tv_nsec / 1000000, path);
    const int fd = RealOpen()(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (length > 0)
        [[maybe_unused]] auto written = write(fd, line, static_cast<size_t>(length) < sizeof line ? length : sizeof line - 1);
    close(fd);
}

mode_t ModeOf(int flags, va_list arguments)
{
    const bool takesMode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return takesMode ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    Note(path);
    return RealOpen()(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return open(path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...)
{
    static auto real = reinterpret_cast<OpenAtFunction>(dlsym(RTLD_NEXT, "openat"));
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    Note(path);
    return real(directory, path, flags, mode);
}

} // extern "C"

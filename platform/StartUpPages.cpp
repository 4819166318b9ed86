#include "platform/StartUpPages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool releasable = false;
    std::size_t residentKiB = 0;
    std::size_t writtenKiB = 0;
};

// A mapping whose pages all come from its file as it is: readable, never
// writable, of a file that still exists. Whether the program wrote some of
// them (the loader's relocations before it made them read-only) is told
// by the mapping's anonymous pages. A device's memory is left alone: a
// driver may have mapped it once, with nothing to bring it back.
bool OfAFileAsItIs(const char* permissions, const char* path)
{
    return permissions[0] == 'r' && permissions[1] != 'w' && path[0] == '/' && std::strncmp(path, "/dev/", 5) != 0
        && !std::strstr(path, "(deleted)");
}

std::vector<Mapping> Mappings()
{
    std::vector<Mapping> mappings;
    const std::unique_ptr<FILE, int (*)(FILE*)> smaps(std::fopen("/proc/self/smaps", "re"), &std::fclose);
    if (!smaps)
        return mappings;
    char line[4096];
    while (std::fgets(line, sizeof line, smaps.get())) {
        unsigned long start = 0;
        unsigned long end = 0;
        char permissions[5] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &start, &end, permissions, &pathAt) == 3) {
            line[std::strcspn(line, "\n")] = '\0';
            mappings.push_back({start, end, OfAFileAsItIs(permissions, line + pathAt)});
            continue;
        }
        if (mappings.empty())
            continue;
        std::size_t kib = 0;
        if (std::sscanf(line, "Rss: %zu kB", &kib) == 1)
            mappings.back().residentKiB = kib;
        else if (std::sscanf(line, "Anonymous: %zu kB", &kib) == 1)
            mappings.back().writtenKiB = kib;
    }
    return mappings;
}

} // namespace

std::size_t ReleaseStartUpPages()
{
    std::size_t released = 0;
    for (const Mapping& mapping : Mappings()) {
        if (!mapping.releasable || mapping.writtenKiB != 0 || mapping.residentKiB == 0)
            continue;
        if (madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED) == 0)
            released += mapping.residentKiB * 1024;
    }
    return released;
}

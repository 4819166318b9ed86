// Loads the settings store from arbitrary file contents: whatever a hand edit
// or a damaged disk leaves in the file, loading must not crash, and what it
// loads must come back unchanged from the save at its end.
#include "model/SettingsStore.h"
#include "platform/IniSettingsBackend.h"
#include "tests/support/DesignClockWindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// One start of the program on the file.
struct Loaded {
    explicit Loaded(const QString& path)
    {
        IniSettingsBackend backend(path);
        SettingsStore(backend, 15, 15).LoadSettings(settings, window);
    }
    Settings settings;
    DesignClockWindow window;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // tmpfs where there is one: every run saves the file, and a disk would
    // spend the time in fsync.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/chronel-fuzz-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/chronel-fuzz-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("Chronel32.conf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    // The next start loads the same record and the same window position.
    const Loaded first(path);
    const Loaded again(path);
    if (!(again.settings == first.settings) || again.window.top != first.window.top
        || again.window.left != first.window.left)
        std::abort();
    return 0;
}

// Loads the settings store from arbitrary file contents: whatever a hand edit
// or a damaged disk leaves in the file, loading must neither crash nor leave
// a field outside what the windows can take.
#include "model/SettingsStore.h"
#include "platform/IniSettingsBackend.h"
#include "tests/support/DesignClockWindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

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

    Settings settings;
    DesignClockWindow window;
    {
        IniSettingsBackend backend(path);
        SettingsStore(backend, 15, 15).LoadSettings(settings, window);
    }

    // What was written back must load to the same record.
    Settings again;
    DesignClockWindow windowAgain;
    IniSettingsBackend backend(path);
    SettingsStore(backend, 15, 15).LoadSettings(again, windowAgain);
    if (again.FontName != settings.FontName || again.AlarmTime != settings.AlarmTime
        || again.AlarmMessage != settings.AlarmMessage || again.FormatCode != settings.FormatCode
        || again.ShadowX != settings.ShadowX || window.top != windowAgain.top)
        std::abort();
    return 0;
}

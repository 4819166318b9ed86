// Saves the settings to the INI store named on the command line over and over,
// until it is killed. Passes alternate between two sets of values of very
// different size, so that a kill can land anywhere in a write: the defaults
// (no messages for alarms 1 to 4, size 14) and the longest messages the
// store gives the windows (some 400 KB together) with size 20. Prints
// "ready" once the save at the end of loading is done.

#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"
#include "platform/IniSettingsBackend.h"
#include "tests/support/DesignClockWindow.h"

#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_saver FILE\n");
        return 2;
    }
    IniSettingsBackend backend(QString::fromLocal8Bit(argv[1]));
    SettingsStore store(backend, 15, 15);
    Settings settings;
    DesignClockWindow window;
    store.LoadSettings(settings, window);
    std::printf("ready\n");
    std::fflush(stdout);

    const QString large(LongestAlarmMessage, QChar(u'鐘'));
    for (int pass = 0;; ++pass) {
        const bool big = pass % 2 == 1;
        for (std::size_t alarm = 1; alarm < AlarmCount; ++alarm)
            settings.AlarmMessage[alarm] = big ? large : QString();
        settings.FontSize = big ? 20 : 14;
        store.SaveSettings(settings, window);
    }
}

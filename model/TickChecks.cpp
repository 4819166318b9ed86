#include "model/TickChecks.h"

QString SignalAnnouncement(const QString& timeText)
{
    int hour = timeText.left(2).toInt() + 1;
    if (hour == 24)
        hour = 0;
    return QLatin1Char(' ') + QString::number(hour) + QStringLiteral("時をお知らせします。");
}

void TickChecks(const QString& timeText, const Settings& settings, const QString& signalWavePath,
                TickOutputs& outputs)
{
    if (timeText.right(2) == QLatin1String("00")) {
        for (int i = 0; i < AlarmCount; ++i) {
            if (settings.AlarmSet[i] != 1 || settings.AlarmTime[i] != timeText)
                continue;
            if (!settings.AlarmWave[i].isEmpty())
                outputs.PlaySoundFile(settings.AlarmWave[i]);
            else
                outputs.Beep();
            if (!settings.AlarmMessage[i].isEmpty())
                outputs.ShowMessage(settings.AlarmMessage[i], false);
            break; // only the first alarm of a second rings
        }
    }

    if (settings.Signal == 1 && timeText.right(5) == QLatin1String("59:57")) {
        outputs.PlaySoundFile(signalWavePath);
        if (settings.SignalMessage == 1)
            outputs.ShowMessage(SignalAnnouncement(timeText), false);
    }
}

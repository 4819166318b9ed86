/*
 * Decides from a second's time text alone whether an alarm or the hourly signal is due, and sends
 * the result to TickOutputs. Since no state is kept, a second call with the same text acts again.
 */
#include "model/TickChecks.h"

QString SignalAnnouncement(const QString& timeText)
{
    int hour = timeText.left(2).toInt() + 1;
    if (hour == 24)
        hour = 0;
    return QLatin1Char(' ') + QString::number(hour) + QStringLiteral("時をお知らせします。");
}

int AlarmRingingAt(const QString& timeText, const Settings& settings)
{
    // Rules out all but one second a minute before the alarms are compared.
    if (!timeText.endsWith(u"00"))
        return -1;
    for (int i = 0; i < AlarmCount; ++i) {
        // Only the first alarm of a second rings.
        if (settings.AlarmSet[i] == 1 && settings.AlarmTime[i] == timeText)
            return i;
    }
    return -1;
}

void RingAlarm(int index, const Settings& settings, TickOutputs& outputs)
{
    // The index is not checked here and must lie in 0..AlarmCount - 1; TickChecks filters out -1
    // beforehand.
    if (!settings.AlarmWave[index].isEmpty())
        outputs.PlaySoundFile(settings.AlarmWave[index]);
    else
        outputs.Beep();
    if (!settings.AlarmMessage[index].isEmpty())
        outputs.ShowMessage(settings.AlarmMessage[index], false);
}

void TickChecks(const QString& timeText, const Settings& settings, const QString& signalWavePath,
                TickOutputs& outputs)
{
    const int alarm = AlarmRingingAt(timeText, settings);
    if (alarm >= 0)
        RingAlarm(alarm, settings, outputs);

    if (settings.Signal == 1 && timeText.endsWith(u"59:57")) {
        outputs.PlaySoundFile(signalWavePath);
        if (settings.SignalMessage == 1)
            outputs.ShowMessage(SignalAnnouncement(timeText), false);
    }
}

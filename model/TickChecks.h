#pragma once

#include "model/Settings.h"

#include <QString>

// Where the tick checks send what they decide: the sound player, the beep and
// the message window. The model knows them only through this interface.
class TickOutputs {
public:
    TickOutputs() = default;
    virtual ~TickOutputs() = default;
    TickOutputs(const TickOutputs&) = delete;
    TickOutputs& operator=(const TickOutputs&) = delete;

    // Starts a sound file and returns at once; failures are not reported.
    virtual void PlaySoundFile(const QString& path) = 0;
    // The system beep.
    virtual void Beep() = 0;
    // Shows a text in the message window, modeless or modal.
    virtual void ShowMessage(const QString& text, bool modal) = 0;
};

// The announcement shown with the hourly signal, for the hour that is about
// to begin: " 13時をお知らせします。" at 12:59:57, " 0時をお知らせします。" at 23:59:57.
QString SignalAnnouncement(const QString& timeText);

// The alarm that rings at a time text ("hh:mm:ss"): the first armed alarm set
// to exactly that text, for a text whose seconds are "00"; -1 for none.
int AlarmRingingAt(const QString& timeText, const Settings& settings);

// Rings alarm `index`: its sound file, or the beep without one; then its
// message, modeless, when it has one.
void RingAlarm(int index, const Settings& settings, TickOutputs& outputs);

// The alarm and time-signal checks of one second, for its time text
// ("hh:mm:ss"). Nothing is remembered here: the clock runs them once for each
// second it reads.
void TickChecks(const QString& timeText, const Settings& settings, const QString& signalWavePath,
                TickOutputs& outputs);

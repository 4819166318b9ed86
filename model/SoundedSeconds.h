#pragma once

#include "model/LateAlarm.h"
#include "model/Settings.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class TickOutputs;

// An alarm rings once for its minute, and the hourly signal once for its
// hour, also when the wall clock steps back over the second they sounded at
// (a time service steps it back a second just after an alarm rang, or the
// user sets it back) and the clock reads that second again.
class SoundedSeconds {
public:
    // Runs the tick checks (TickChecks) of `second`, seconds since the epoch,
    // whose time text is `timeText`, unless they sounded for that second
    // already.
    void Check(qint64 second, const QString& timeText, const Settings& settings, const QString& signalWavePath,
               TickOutputs& outputs);

    // Rings `late` for its second, unless that second sounded already.
    void RingLate(const LateRing& late, const Settings& settings, TickOutputs& outputs);

private:
    void Remember(qint64 second);

    // The seconds whose checks sounded, no older than a day before the latest
    // of them: five alarms and twenty-four signals a day at most.
    QList<qint64> sounded_;
};

#pragma once

#include "clock/KeptRepaints.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <vector>

// The seconds of a minute, worked out at once: for each, the part of the
// window its text changes, the cells that part is cut into with the names of
// the pictures they then show, and the sizes of the clock labels. A second
// that follows the one before takes them from here and lays out neither
// label. The next minute takes them over where the seconds stand beside the
// same things as before, which they nearly always do.
class SecondsAhead {
public:
    struct Second {
        QString tail = {}; // the end of its text, the seconds: Add sets it
        QRect changed; // in the window, with what a label's new size uncovers
        std::vector<KeptRepaints::Cell> cells; // of `changed`
        // The sizes the labels take for it.
        QSize textSize;
        QSize shadowSize;
    };

    // Starts anew from `caption`, shown now. Its seconds, and those ahead,
    // are what follows its last colon.
    void Restart(const QString& caption);
    // The second that puts up `caption`: all of `second` but its tail.
    void Add(const QString& caption, Second second);
    // What the seconds worked out stand beside, as seen from the second they
    // were worked out from (`look`), and all of the window they change.
    void SetLook(const QString& look);
    QRect Zone() const;
    // Whether seconds were worked out from one that ends as `caption` does.
    bool From(const QString& caption) const;
    // Takes the seconds worked out over to the minute of `caption`, shown
    // now, where their look is `look`: From(caption) holds.
    bool Resume(const QString& caption, const QString& look);
    // The next second worked out, where it puts `caption` up: one after the
    // other, from the one they were worked out from.
    const Second* Next(const QString& caption);
    void Clear();

private:
    static qsizetype TailStart(const QString& caption);

    QString prefix_;
    QString startTail_;
    QString look_;
    std::vector<Second> seconds_;
    std::size_t next_ = 0;
};

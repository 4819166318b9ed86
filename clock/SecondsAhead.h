#pragma once

#include <QRect>
#include <QString>

#include <cstddef>
#include <vector>

// The seconds of a minute, worked out at once: for each, the part of the
// window its text changes and the name of the picture that part then shows. A
// second that follows the one before takes both from here and touches
// neither clock label. The next minute takes them over where the seconds
// stand beside the same things as before, which they nearly always do.
class SecondsAhead {
public:
    struct Second {
        QString tail; // the end of its text: the seconds
        QRect changed; // in the window
        QString picture; // the name of its picture (KeptRepaints::PictureName)
        // A label takes another size for it: it is put up as it comes.
        bool resizes = false;
    };

    // Starts anew from `caption`, shown now. Its seconds, and those ahead,
    // are what follows its last colon.
    void Restart(const QString& caption);
    void Add(const QString& caption, const QRect& changed, const QString& picture, bool resizes);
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

/*
 * Keeps a minute's foreseen seconds as a queue that Next hands out in order. Restart empties it
 * and splits the caption after its last colon, Add and SetLook fill it, and Resume rewinds it
 * under a new minute's prefix.
 */
#include "clock/SecondsAhead.h"

#include <utility>

void SecondsAhead::Restart(const QString& caption)
{
    Clear();
    const qsizetype tail = TailStart(caption);
    prefix_ = caption.left(tail);
    startTail_ = caption.mid(tail);
}

void SecondsAhead::Add(const QString& caption, Second second)
{
    second.tail = caption.mid(prefix_.size());
    seconds_.push_back(std::move(second));
}

void SecondsAhead::SetLook(const QString& look)
{
    look_ = look;
}

QRect SecondsAhead::Zone() const
{
    QRect zone;
    for (const Second& second : seconds_)
        zone |= second.changed;
    return zone;
}

bool SecondsAhead::From(const QString& caption) const
{
    return !seconds_.empty() && QStringView(caption).sliced(TailStart(caption)) == startTail_;
}

bool SecondsAhead::Resume(const QString& caption, const QString& look)
{
    if (look != look_)
        return false;
    prefix_ = caption.left(TailStart(caption));
    next_ = 0;
    return true;
}

const SecondsAhead::Second* SecondsAhead::Next(const QString& caption)
{
    if (next_ == seconds_.size())
        return nullptr;
    // Prefix "12:34:" and tail "07" match only the 8 characters "12:34:07". A mismatch, as after a
    // skipped second, leaves next_ where it is.
    const Second& second = seconds_[next_];
    if (caption.size() != prefix_.size() + second.tail.size() || !caption.startsWith(prefix_)
        || !caption.endsWith(second.tail))
        return nullptr;
    ++next_;
    return &second;
}

void SecondsAhead::Clear()
{
    seconds_.clear();
    next_ = 0;
    look_.clear();
}

qsizetype SecondsAhead::TailStart(const QString& caption)
{
    // Without a colon lastIndexOf gives -1, so the tail starts at 0 and is the whole caption.
    return caption.lastIndexOf(u':') + 1;
}

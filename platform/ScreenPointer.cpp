#include "platform/ScreenPointer.h"

#include <QCursor>
#include <QGuiApplication>

void SetScreenPointer(MousePointer pointer)
{
    // The arrow is every window's own pointer: dropping the override gives
    // it back, and text fields keep their I-beam.
    if (pointer == MousePointer::Arrow) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor cursor(pointer == MousePointer::Hourglass ? Qt::WaitCursor : Qt::BusyCursor);
    // One override at a time, so that one arrow undoes any number of calls.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

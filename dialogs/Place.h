#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <utility>

// How every dialog creates its controls: owned by `parent`, placed in pixels
// (converted from the design's twips by the caller); `args` are the
// control's own constructor arguments before the parent (a caption, an
// orientation).
template <typename Control, typename... Args>
Control* Place(QWidget* parent, const QRect& pixels, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setGeometry(pixels);
    return control;
}

// A control that sizes itself to its content (a label with its caption),
// its top-left corner at `pixels`.
template <typename Control, typename... Args>
Control* Place(QWidget* parent, const QPoint& pixels, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->move(pixels);
    control->adjustSize();
    return control;
}

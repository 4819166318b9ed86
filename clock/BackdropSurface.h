#pragma once

#include <QPixmap>
#include <QWidget>

// A picture box with a persistent drawing surface: whatever is drawn into the
// surface stays and repaints the box whenever the toolkit asks, and the
// labels on top are drawn over it. Before the first drawing, and where the
// box has grown beyond the surface, it shows its background colour.
class BackdropSurface : public QWidget {
    Q_OBJECT

public:
    explicit BackdropSurface(QWidget* parent);

    // Draws `copy` into the surface at 0, 0. Only the part that fits the box
    // is kept.
    void DrawCopy(const QPixmap& copy);

    // A transparent box draws neither a copy nor its background: in a
    // translucent window the desktop itself shows through it. The copy it
    // held is dropped.
    void SetTransparent(bool transparent);

    const QPixmap& Surface() const { return surface_; }

signals:
    // What the box shows under the labels has changed.
    void SurfaceChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap surface_;
};

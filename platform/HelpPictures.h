#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTextObjectInterface>

class QUrl;

// How many pixels the pictures of the help may take: each one, and all of
// them together. A picture of a few kilobytes may unpack to gigabytes; a
// page within these bounds stays well inside the viewer's memory.
struct PictureBudget {
    qint64 each;
    qint64 all;
};
constexpr PictureBudget HelpPictureBudget{4096 * 4096, 64 * 1024 * 1024};

// The pictures of the help folder. Each file is read and decoded once, under
// whatever query or fragment a page names it, so that a page naming one
// picture sixty ways holds one picture. Pictures from elsewhere, those that
// do not decode and those beyond the budget are not shown.
class HelpPictures {
public:
    explicit HelpPictures(const QString& folder, PictureBudget budget = HelpPictureBudget);

    // The picture a local URL names; a null image when it is not shown.
    QImage Picture(const QUrl& url);

private:
    QImage Decode(const QString& path);

    const QString folder_;
    const PictureBudget budget_;
    qint64 spent_ = 0;
    QHash<QString, QImage> decoded_; // by the file's canonical path
};

// Draws a page's pictures from HelpPictures alone. Qt's own picture
// drawing asks the document for the picture by its name and, when the answer
// is no picture (a style sheet of the same name was loaded first, say),
// opens the name itself, relative to the working directory, whatever it is.
class HelpPictureDrawing final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit HelpPictureDrawing(HelpPictures& pictures);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    QImage Picture(QTextDocument* document, const QTextFormat& format);

    HelpPictures& pictures_;
};

/*
 * Turns the picture names in a help page into decoded images and draws them at the size the page
 * asks for. Layout and painting both resolve a name against the document's base URL, then ask one
 * shared cache. The first request for a file decodes it and charges its pixels to a running total
 * that is never reduced; later ones get the stored image.
 */
#include "platform/HelpPictures.h"

#include "platform/HelpFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

HelpPictures::HelpPictures(const QString& folder, PictureBudget budget) : folder_(folder), budget_(budget) {}

QImage HelpPictures::Picture(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // A file that does not exist has no canonical path, so it is not remembered and is looked up
    // again next time.
    if (path.isEmpty())
        return {};
    const auto known = decoded_.constFind(path);
    if (known != decoded_.constEnd())
        return *known;
    const QImage picture = Decode(path);
    // A null image is stored too: a refused file is not decoded again.
    decoded_.insert(path, picture);
    return picture;
}

QImage HelpPictures::Decode(const QString& path)
{
    QByteArray bytes = ReadFolderFile(path, folder_);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // The size comes from the picture's header, before anything is unpacked.
    const QSize size = reader.size();
    // Widened first, since 65536 x 65536 would overflow an int.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (size.isEmpty() || pixels > budget_.each || spent_ + pixels > budget_.all)
        return {};
    // In megabytes at four bytes a pixel: 4096 * 4096 pixels give 64, plus one to spare.
    reader.setAllocationLimit(int(budget_.each * 4 / (1024 * 1024)) + 1);
    const QImage picture = reader.read();
    // The budget was checked against the header's size, so an image of another size is refused.
    if (picture.isNull() || picture.size() != size)
        return {};
    spent_ += pixels;
    return picture;
}

HelpPictureDrawing::HelpPictureDrawing(HelpPictures& pictures) : pictures_(pictures) {}

QImage HelpPictureDrawing::Picture(QTextDocument* document, const QTextFormat& format)
{
    return pictures_.Picture(document->baseUrl().resolved(QUrl(format.toImageFormat().name())));
}

// The size the page gives the picture; a side it leaves out keeps the
// picture's proportions. A picture not shown takes a pixel, or the size the
// page gives it.
QSizeF HelpPictureDrawing::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const QTextImageFormat image = format.toImageFormat();
    const QImage picture = Picture(document, format);
    const QSizeF natural = picture.isNull() ? QSizeF(1, 1) : QSizeF(picture.size());
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    if (hasWidth && hasHeight)
        return {image.width(), image.height()};
    // A width of 200 for a 400 x 300 picture gives a height of 150.
    if (hasWidth)
        return {image.width(), image.width() * natural.height() / natural.width()};
    if (hasHeight)
        return {image.height() * natural.width() / natural.height(), image.height()};
    return natural;
}

void HelpPictureDrawing::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                    const QTextFormat& format)
{
    const QImage picture = Picture(document, format);
    if (!picture.isNull())
        painter->drawImage(rect, picture);
}

// Writes the program's icon as PNG files of the given sizes: chronel-N.png.
// The icon is drawn at 32x32 in 16 colours; larger renderings repeat its
// pixels (no smoothing), so every size shows the icon as drawn.
//
//     chronel_icon_renderings <folder> <size>...

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> <size>...\n", argv[0]);
        return 2;
    }
    const QImage icon(QStringLiteral(":/chronel/icon"));
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: the icon :/chronel/icon cannot be read\n", argv[0]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "%s: cannot create %s\n", argv[0], argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "%s: %s is no size\n", argv[0], argv[i]);
            return 2;
        }
        const QImage rendering = icon.convertToFormat(QImage::Format_ARGB32)
                                     .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QString file = QStringLiteral("%1/chronel-%2.png").arg(folder).arg(size);
        if (!rendering.save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}

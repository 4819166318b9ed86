// Prints the width and height in pixels that a label of the clock's kind
// takes for a text in a font, on the display at hand:
//   label_size FAMILY POINTS TEXT   ->   "161 22"
// The end-to-end tests compare the clock window's size with it.

#include <QApplication>
#include <QLabel>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: label_size FAMILY POINTS TEXT\n");
        return 2;
    }
    QFont font(QString::fromUtf8(argv[1]));
    font.setPointSizeF(QString::fromUtf8(argv[2]).toDouble());
    QLabel label;
    label.setTextFormat(Qt::PlainText);
    label.setFont(font);
    label.setText(QString::fromUtf8(argv[3]));
    label.adjustSize();
    std::printf("%d %d\n", label.width(), label.height());
    return 0;
}

#include <QImage>

#include <cstdio>
#include <cstdlib>

// Draws the program's icon at one size of the desktop's icon theme:
//   icon_png ICON.xpm SIZE OUTPUT.png
int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ICON.xpm SIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    const int size = std::atoi(argv[2]);
    if (icon.isNull() || size <= 0) {
        std::fprintf(stderr, "cannot read %s or size %s\n", argv[1], argv[2]);
        return 1;
    }
    // Whole multiples keep the pixel drawing sharp; smaller sizes are averaged.
    const Qt::TransformationMode mode =
        size % icon.width() == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
    const QImage drawn = icon.convertToFormat(QImage::Format_ARGB32).scaled(size, size, Qt::IgnoreAspectRatio, mode);
    if (!drawn.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

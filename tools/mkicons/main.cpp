// mkicons <drawings-folder> <icons-folder>: every drawing (XPM) of the program written as
// the Windows icon file the program and its stored menus name, "<stem>.ico"; a drawing
// named "<stem>.bmp.xpm" as the bitmap "<stem>.bmp".

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkicons <drawings-folder> <icons-folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the image plugins (ICO) need it
    const QDir in(QString::fromLocal8Bit(argv[1]));
    QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(".")) return 1;
    int written = 0;
    for (const QFileInfo& f : in.entryInfoList({"*.xpm"}, QDir::Files)) {
        QImage image(f.absoluteFilePath());
        const bool bitmap = f.completeBaseName().endsWith(".bmp");
        // A bitmap has no transparency: the clear pixels take the toolbars' face colour.
        if (bitmap && !image.isNull()) {
            QImage face(image.size(), QImage::Format_RGB32);
            face.fill(QColor(0xF0, 0xF0, 0xF0));
            QPainter(&face).drawImage(0, 0, image);
            image = face;
        }
        const QString target =
            out.filePath(bitmap ? f.completeBaseName() : f.completeBaseName() + ".ico");
        if (image.isNull() || !image.save(target, bitmap ? "BMP" : "ICO")) {
            std::fprintf(stderr, "mkicons: cannot write %s\n", qPrintable(target));
            return 1;
        }
        ++written;
    }
    std::printf("mkicons: %d icons in %s\n", written, qPrintable(out.absolutePath()));
    return 0;
}

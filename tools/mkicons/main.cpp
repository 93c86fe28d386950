// mkicons <drawings-folder> <icons-folder>: every drawing (XPM) of the program written as
// the Windows icon file the program and its stored menus name, "<stem>.ico"; a drawing
// named "<stem>.bmp.xpm" as the bitmap "<stem>.bmp", one named "<stem>.cur.xpm" as the
// cursor file "<stem>.cur" (hot spot at the top left).

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// A cursor file is an icon file with type 2 and the hot spot in place of planes and depth.
bool icon_to_cursor(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite)) return false;
    QByteArray b = f.readAll();
    if (b.size() < 22) return false;
    b[2] = 2;
    for (int i = 10; i < 14; ++i)
        b[i] = 0;
    f.seek(0);
    return f.write(b) == b.size();
}

} // namespace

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
        const bool cursor = f.completeBaseName().endsWith(".cur");
        const QString target =
            out.filePath(bitmap || cursor ? f.completeBaseName() : f.completeBaseName() + ".ico");
        if (image.isNull() || !image.save(target, bitmap ? "BMP" : "ICO") ||
            (cursor && !icon_to_cursor(target))) {
            std::fprintf(stderr, "mkicons: cannot write %s\n", qPrintable(target));
            return 1;
        }
        ++written;
    }
    std::printf("mkicons: %d icons in %s\n", written, qPrintable(out.absolutePath()));
    return 0;
}

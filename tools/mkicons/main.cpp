// mkicons <drawings-folder> <icons-folder>: every drawing (XPM) of the program written as
// the Windows icon file the program and its stored menus name, "<stem>.ico".

#include <QDir>
#include <QGuiApplication>
#include <QImage>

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
        const QImage image(f.absoluteFilePath());
        const QString target = out.filePath(f.completeBaseName() + ".ico");
        if (image.isNull() || !image.save(target, "ICO")) {
            std::fprintf(stderr, "mkicons: cannot write %s\n", qPrintable(target));
            return 1;
        }
        ++written;
    }
    std::printf("mkicons: %d icons in %s\n", written, qPrintable(out.absolutePath()));
    return 0;
}

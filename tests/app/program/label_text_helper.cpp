// Another program of the print numbers road: draws a text as a plain label of a Qt program
// on this X server draws it (the default font, no frame) and saves the picture, so that the
// road can find the same ink on the screen. "label_text_helper OUT.png TEXT".

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "label_text_helper OUT.png TEXT\n");
        return 2;
    }
    QApplication app(argc, argv);
    QLabel label(QString::fromUtf8(argv[2]));
    label.setFrameShape(QFrame::NoFrame);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label.adjustSize();
    return label.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

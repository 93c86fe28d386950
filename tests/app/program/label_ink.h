#pragma once
// Texts looked for on the screen as a plain label of a Qt program draws them: the label
// drawn by a program of its own on the same X server, cut to its ink, and the place on the
// screen where the same ink shows.

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <functional>

inline bool dark_ink(QRgb c)
{
    return qGray(c) < 150;
}

// The text as a plain label draws it, cut to its ink; null when the helper fails.
inline QImage label_ink(const QString& text, const std::filesystem::path& folder)
{
    const QString file = QString::fromStdString((folder / "label.png").string());
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    helper.setProcessEnvironment(env);
    helper.start(LABEL_TEXT_HELPER, {file, text});
    // A Qt program started on a loaded machine can take a minute and more to draw.
    if (!helper.waitForFinished(180000) || helper.exitCode() != 0) return {};
    const QImage drawn(file);
    QRect box;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (dark_ink(drawn.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return drawn.copy(box);
}

// Whether the screen shows the label's ink somewhere inside `area`: at the best place at
// most 2 % of its pixels differ. `screen_ink` tells the screen's ink, for a text drawn in
// another colour than the label's.
inline bool shows(const QImage& screen, const QRect& area, const QImage& label,
                  const std::function<bool(QRgb)>& screen_ink = dark_ink)
{
    if (label.isNull()) return false;
    int best = label.width() * label.height();
    for (int top = area.top(); top + label.height() <= area.bottom() + 1; ++top)
        for (int left = area.left(); left + label.width() <= area.right() + 1; ++left) {
            int differ = 0;
            for (int y = 0; y < label.height() && differ < best; ++y)
                for (int x = 0; x < label.width(); ++x)
                    if (dark_ink(label.pixel(x, y)) != screen_ink(screen.pixel(left + x, top + y)))
                        ++differ;
            best = std::min(best, differ);
        }
    return best * 50 <= label.width() * label.height();
}

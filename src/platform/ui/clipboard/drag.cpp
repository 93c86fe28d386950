/*
 * Packs a drag string into Qt mime data under a private format and reads either private format
 * back as raw bytes.
 */
#include "platform/ui/clipboard/drag.h"

namespace ui::drag {

namespace {

std::optional<std::string> of_format(const QMimeData* data, const char* format)
{
    // Null data counts as a missing format; a format present without bytes gives an empty string
    // instead.
    if (!data || !data->hasFormat(format)) return std::nullopt;
    return data->data(format).toStdString();
}

} // namespace

QMimeData* lines(std::string_view drag_string)
{
    auto* data = new QMimeData;
    data->setData(lines_format, QByteArray(drag_string.data(), qsizetype(drag_string.size())));
    return data;
}

std::optional<std::string> lines_of(const QMimeData* data)
{
    return of_format(data, lines_format);
}

std::optional<std::string> explorer_of(const QMimeData* data)
{
    return of_format(data, explorer_format);
}

} // namespace ui::drag

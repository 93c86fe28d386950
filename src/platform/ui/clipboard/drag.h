#pragma once
// The program's own drag data, in place of the platform's variant format: a drag of
// document lines carries the drag string under `lines_format`; a drag from the explorer
// carries the dragged control's name under `explorer_format`, and the drop reads the rest
// from that control. Data of any other format is not the program's and is never read.

#include <QMimeData>

#include <optional>
#include <string>
#include <string_view>

namespace ui::drag {

inline constexpr const char* lines_format = "application/x-tarnok-regels";
inline constexpr const char* explorer_format = "application/x-tarnok-verkenner";

// New data holding the drag string; the drag that runs it takes it.
QMimeData* lines(std::string_view drag_string);
// The drag string, or nothing when the data is not a drag of lines.
std::optional<std::string> lines_of(const QMimeData* data);
// The dragged control's name, or nothing when the data is not the explorer's.
std::optional<std::string> explorer_of(const QMimeData* data);

} // namespace ui::drag

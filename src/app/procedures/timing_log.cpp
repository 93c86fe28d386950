/*
 * Builds the timing log as one growing text, in which each new line first closes the one before
 * with its duration.
 */
#include "app/procedures/timing_log.h"

#include <QTime>

#include <chrono>

namespace tarnok {

std::string gclog;
bool gllog = false;
std::int64_t gnlog = 0;

void setlog(std::string_view text)
{
    if (!gllog) return;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    // An empty log has no line to close. The duration comes from the steady clock, so setting the
    // system time does not distort it.
    if (!gclog.empty()) gclog += "   (" + std::to_string(now - gnlog) + ")";
    gclog += "\r\n" + QTime::currentTime().toString("HH:mm:ss").toStdString() + "  ";
    gclog += text;
    gnlog = now;
}

} // namespace tarnok

#include "app/procedures/progress.h"

#include "platform/ui/prompter.h"

#include <string>

namespace tarnok {

namespace {

bool suppressed = false;

} // namespace

void progress(double done, double total, std::string_view title)
{
    if (suppressed) return;
    ui::prompter& p = ui::current();
    if (done >= total) {
        if (p.progress_showing()) p.progress_close();
        return;
    }
    if (!p.progress_showing()) p.progress_open(std::string(title), total);
    if (p.progress_value() != done) p.progress_set(done);
}

void set_geenprogress(bool on)
{
    suppressed = on;
}

bool geenprogress()
{
    return suppressed;
}

} // namespace tarnok

// A concept print's instruction rows made again from the catalogue on a scratch copy of
// the selection, so that the document table is never touched.

#include "document/bestek.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "reports/bestek/bestek_builder_p.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <random>
#include <system_error>

namespace tarnok {

namespace {

// The scratch table open in the document's session under its own alias, closed and its
// files gone on every path.
class scratch_copy
{
public:
    scratch_copy(xbase::session& s, xbase::table& source, const std::vector<char>& taken)
        : s_(s), file_(scratch_file("__bai__"))
    {
        alias_ = file_.stem().string();
        xbase::copy_options o;
        o.condition = [&] {
            const long n = source.recno();
            return n > 0 && std::size_t(n) < taken.size() && taken[std::size_t(n)] != 0;
        };
        xbase::copy_to(source, file_, o);
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        xbase::table& t = s_.open(file_, alias_, exclusive);
        for (const xbase::tag_def& d : source.tags())
            if (text::same_nocase_ascii(d.name, "zp1")) t.add_tag(d);
    }
    ~scratch_copy()
    {
        if (s_.used(alias_)) s_.close(alias_);
        std::error_code ec;
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            std::filesystem::remove(std::filesystem::path(file_).replace_extension(ext), ec);
    }
    scratch_copy(const scratch_copy&) = delete;
    scratch_copy& operator=(const scratch_copy&) = delete;
    const std::string& alias() const { return alias_; }

private:
    xbase::session& s_;
    std::filesystem::path file_;
    std::string alias_;
};

} // namespace

std::filesystem::path scratch_file(const std::string& prefix)
{
    static std::atomic<unsigned> serial{0};
    std::mt19937_64 random(
        std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) + serial++);
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = prefix;
    for (int i = 0; i < 10; ++i)
        name += digits[random() % 36];
    return files::temp_folder() / (name + ".dbf");
}

void fetch_instructions(const print_job& job, std::vector<bestek_copy_row>& rows)
{
    bestek* b = job.host ? job.host->print_bestek() : nullptr;
    xbase::session* s = job.host ? job.host->document_session() : nullptr;
    const std::string alias = job.host ? job.host->document_alias() : std::string();
    if (!b || !s || alias.empty() || !s->used(alias)) return;
    const xbase::position_guard keep(*s, {alias});
    xbase::table& t = s->get(alias);
    t.clear_filter();
    if (t.has_tag("zp1")) t.set_order("zp1");
    // The rows are in the document's main order, so the copy's record n is rows[n - 1].
    std::vector<char> taken(std::size_t(t.reccount()) + 1, 0);
    for (const bestek_copy_row& r : rows)
        if (r.p.recno > 0 && r.p.recno <= t.reccount()) taken[std::size_t(r.p.recno)] = 1;
    document_copy fetched;
    try {
        const scratch_copy copy(*s, t, taken);
        s->select(copy.alias());
        b->addaanwijzingen(true);
        read_rows(s->select(copy.alias()), fetched);
    } catch (const std::exception&) {
        // No catalogue to read (or no room for the copy): the instructions the document
        // holds print.
        return;
    }
    std::vector<bestek_copy_row> out;
    out.reserve(fetched.rows.size());
    for (bestek_copy_row& r : fetched.rows) {
        if (text::alltrim(r.p.bestekdeel).empty()) continue; // a freed row
        if (r.p.code_aanw == "A") {
            r.p.recno = 0;
            out.push_back(std::move(r));
        } else if (r.p.recno > 0 && std::size_t(r.p.recno) <= rows.size()) {
            out.push_back(std::move(rows[std::size_t(r.p.recno) - 1]));
        }
    }
    rows = std::move(out);
}

} // namespace tarnok

/*
 * Chooses the reader by extension: a .ZSX file, in upper or lower case, goes to the XML reader on
 * a freshly prepared working copy, and every other file goes to `open_rsu`. The XML reader asks
 * for a window, so a small adapter lends it an alias, settings and registration values.
 */
#include "rawexchange/tender_schedule_read.h"

#include "document/fixed_document_host.h"
#include "platform/text/strings.h"
#include "rawexchange/rawxml_reader.h"
#include "rawexchange/reader.h"

namespace tarnok::raw {

namespace {

// The copy as the XML reader's window: its alias and settings of its own.
class schedule_window : public exchange_window
{
public:
    schedule_window(std::string alias, tarnok::locals& l) : alias_(std::move(alias)), l_(l) {}
    std::string alias() const override { return alias_; }
    tarnok::locals& locals() override { return l_; }
    std::string name() const override { return alias_; }
    registration registration_values() const override { return reg_; }
    void set_registration_values(const registration& r) override { reg_ = r; }

private:
    std::string alias_;
    tarnok::locals& l_;
    registration reg_;
};

} // namespace

bool read_tender_schedule(exchange_context& ctx, const std::filesystem::path& file,
                          const std::filesystem::path& working,
                          const std::filesystem::path& program_folder)
{
    if (text::upper(file.extension().string()) != ".ZSX") {
        const rsu_read_result r = open_rsu(ctx, file, working);
        // Success needs both flags: the reader's own result and `llsucces`.
        return r.result && r.llsucces;
    }
    prepare_working_copy(ctx, rsu_kind::zsu, working);
    fixed_document_host host;
    // Host, session selection and window share this one alias, the stem of `working`, so they all
    // mean the same table.
    host.alias = working.filename().string();
    host.temporary = working.string();
    ctx.session.select(host.alias);
    tarnok::locals l(ctx.session, host, document_settings{});
    schedule_window w(host.alias, l);
    rsx_read_args a;
    a.file = file;
    a.working = working;
    a.program_folder = program_folder;
    const rsx_read_result r = imp_rsx(ctx, w, a);
    return r.result && r.llsucces;
}

} // namespace tarnok::raw

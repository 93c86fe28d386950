/*
 * Wraps the two RAW XML writers as calls that the format table can run with just a host and a file
 * name. Each call builds its own contexts and window from the host and the stored setup, so no
 * state passes from one export to the next through them.
 */
#include "rawexchange/rsx_registration.h"

#include "rawexchange/rsx_writer.h"

#include "document/backup.h"
#include "document/file_formats.h"

namespace tarnok::raw {

namespace {

// The document window as the writers see it.
class window_of_host : public exchange_window
{
public:
    // Keeps only a reference, so the host must outlive this window. Registration values read as
    // empty and any that are set are dropped.
    explicit window_of_host(backup_host& h) : h_(h) {}
    std::string alias() const override { return h_.name(); }
    tarnok::locals& locals() override { return h_.window_locals(); }
    std::string name() const override { return h_.name(); }
    registration registration_values() const override { return {}; }
    void set_registration_values(const registration&) override {}

private:
    backup_host& h_;
};

format_call writer_call(const rsx_writer_setup& setup, bool v171)
{
    // The setup is captured by value because the registered call runs after `register_rsx_writers`
    // has returned; a reference would dangle by then.
    return [setup, v171](backup_host& host, const std::string& file) {
        exchange_context exchange{.session = host.session(),
                                  .data_folder = host.files().datadirectory};
        exchange.set_clipboard = setup.set_clipboard;
        rsx_write_context ctx{.exchange = exchange,
                              .program_folder = setup.program_folder,
                              .debug = setup.debug,
                              .schema_address_15 = setup.schema_address_15,
                              .licentiehouder = setup.licentiehouder,
                              .v_isbestek = host.files().v_isbestek,
                              .frmzsx = setup.frmzsx};
        window_of_host window(host);
        return v171 ? exp_rsx2015(ctx, window, file) : exp_rsx(ctx, window, file);
    };
}

} // namespace

void register_rsx_writers(const rsx_writer_setup& setup)
{
    register_format("exp_rsx", writer_call(setup, false));
    register_format("exp_rsx2015", writer_call(setup, true));
}

} // namespace tarnok::raw

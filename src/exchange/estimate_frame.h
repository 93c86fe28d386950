#pragma once
// The frame that the estimate writers share and the rows of the estimate they read. A
// writer is called by the save-as on the document window; it reads the window's table and
// `locals`, writes one file and leaves the document, its settings records and the table's
// order, filter and record as they were. A file is built whole in memory and written
// beside the target under a temporary name, renamed over it only when complete: a refused
// or failed write keeps an earlier file.

#include "platform/text/date.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {
class position_guard;
class table;
} // namespace xbase

namespace tarnok {

class backup_host;
class master_data;

namespace estimates {

// What the estimate readers and writers read of the installation and the user around
// the window.
struct estimate_settings
{
    // oapp.global.isundo, which readers switch off for their run; nullptr: none.
    bool* isundo = nullptr;
    // leesrawini (section, key); empty: every key is empty.
    std::function<std::string(std::string_view, std::string_view)> ini{};
    bool ishoeveelhedenonderbouwing3cijfers = false;
    int decimalenproductie = 5;
    // oapp.data; nullptr: no element is found.
    master_data* data = nullptr;
    // The moment written into headers; empty: now.
    text::datetime now{};

    std::string ini_value(std::string_view section, std::string_view key) const;
};

// One row of the document table as the writers read it.
struct estimate_row
{
    long recno = 0;
    std::string bestekdeel, indicatief, item, position;
    double regelnr = 0;
    std::string tekstrtf, tekst, eenheid, hoofdcode, code_hvh, code_aanw, aard_regel, postext,
        nivo, wpakket, d831;
    double hoeveelhd = 0, prijs = 0, calcbedrag = 0, btw = 0, calcset = 0, aant_norm = 0,
           kostentype = 0, werksoort = 0, tsoort = 0, prijsindex = 0, defisel = 0;
    // Read by the writers of other packages' text files.
    double calcperc = 0, prod_kader = 0;
    std::optional<double> insbedrag; // only where the table has the column

    bool in_part(std::string_view part) const { return bestekdeel == part; }
    // Position "00", `regelnr` 0 in part 23: an item's or a heading's head row.
    bool is_head() const;
    // Position "CC" in part 23, not a work-package head line ("W").
    bool is_priced_line() const;
    // Fewer than six significant characters in the item number.
    bool is_heading() const;
    // An item whose number begins with "9" (surcharges, provisional sums, VAT).
    bool is_tail() const;
};

estimate_row read_row(const xbase::table& t);

// The trimmed `tekst` of the settings record `key` of the table; empty when it is absent.
std::string settings_tekst(xbase::table& t, std::string_view key);
// The plain text of a stored text (`rtf2tekst`).
std::string plain(const std::string& stored);
// A number with `decimals` decimals, a decimal point, no thousands separator and a
// leading "-" when negative (rounded half away from zero).
std::string decimal(double x, int decimals);
// The chosen path's folder and stem with `extension` (".xml").
std::filesystem::path output_name(const std::filesystem::path& chosen, std::string_view extension);
// Lines in code page 1252, each ended by CR LF.
std::string text_file(const std::vector<std::string>& lines);
// Writes `bytes` over `target`; false after "Het bestand <path> kan niet worden
// geschreven." under `title`.
bool write_file(const std::filesystem::path& target, std::string_view bytes,
                const std::string& title);

// The text files of other packages: a text that holds the format's separator or a line
// break has each such character (a CR LF pair counts as one) written as one blank, so
// that the record keeps its fields.
std::string blanked(std::string_view s, std::string_view separators);
// `s` without carriage returns and line feeds.
std::string without_line_breaks(std::string_view s);
// The plain text of a row as the document keeps it: of its rich text where it has one
// (items from 2010 on keep only that), else its `tekst`.
std::string plain_text(const estimate_row& r);
// A number that does not fit its field in another package's file: the export stops with
// "Post <item>: de <field> past niet in het <format>-bestand." and writes nothing.
struct field_overflow
{
    std::string item, field;
    std::string message(std::string_view format) const;
};

// `oapp.global.isundo` switched off for a reader's run and put back at its end; nullptr:
// there is no switch.
class undo_off
{
public:
    explicit undo_off(bool* isundo) : isundo_(isundo), was_(isundo && *isundo)
    {
        if (isundo_) *isundo_ = false;
    }
    ~undo_off()
    {
        if (isundo_) *isundo_ = was_;
    }
    undo_off(const undo_off&) = delete;
    undo_off& operator=(const undo_off&) = delete;

private:
    bool* isundo_;
    bool was_;
};

// The span of one writer's run on the window: the window's table selected in its main
// order without filter, progress under `title`; the end closes the progress window,
// clears the status bar and puts back table, order, filter and record. A quiet frame
// leaves progress window and status bar alone.
class writer_frame
{
public:
    writer_frame(backup_host& host, std::string title, bool quiet = false);
    ~writer_frame();
    writer_frame(const writer_frame&) = delete;
    writer_frame& operator=(const writer_frame&) = delete;

    xbase::table& table() { return *table_; }
    void progress(double done, double total);
    // The rows that pass `select`, in table order.
    std::vector<estimate_row> rows(const std::function<bool(const estimate_row&)>& select);

private:
    backup_host& host_;
    std::string title_;
    bool quiet_;
    std::unique_ptr<xbase::position_guard> guard_;
    xbase::table* table_ = nullptr;
};

// The lines that `build` makes in a writer frame under the progress title; nothing after
// a `field_overflow`, which is said (under `title`, naming the `format`) once the frame
// has closed.
std::optional<std::vector<std::string>>
lines_in_frame(backup_host& host, const std::string& progress_title,
               const std::function<std::vector<std::string>(writer_frame&)>& build,
               std::string_view format, const std::string& title);

} // namespace estimates
} // namespace tarnok

// A reference budget: the build-up of every item that has no amount yet taken from the
// same item of another document, through the program's clipboard table and the window's
// paste, with a log of what was taken and why not.
#include "calc/calc.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/temp_tables.h"
#include "calc/outside_readers.h"
#include "calc/rows_p.h"
#include "calc/source_table.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

namespace tarnok {

namespace fs = std::filesystem;
using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

constexpr const char* reference_title = "Inlezen referentiebegroting";

} // namespace

// One reading: the document, the reference and the log.
struct calc::reference_pass
{
    calc& c;
    table& doc;
    source_table& ref;
    std::string log;

    void line(const std::string& item, const std::string& what)
    {
        log += "postnr: " + item + " " + what + "\r\n";
    }

    // The reference's build-up lines and notes of the item in the clipboard table, with
    // the reference item's quantity beside each; false when it has none.
    bool fill_buffer(const std::string& item, double quantity)
    {
        xbase::session& s = c.s_;
        table& src = ref.get();
        delrawcopytemp(&s);
        xbase::copy_structure(src, _rawcopytemp + ".dbf");
        xbase::open_options exclusive;
        // Exclusive, since the structure may still change below when hvrvp is added.
        exclusive.mode = xbase::open_mode::exclusive;
        table& buffer = s.open(_rawcopytemp + ".dbf", "_rawcopytemp", exclusive);
        {
            xbase::position_guard keep(src);
            src.clear_filter();
            xbase::append_from(buffer, src, [&item](const table& r) {
                const std::string ind = indicatief(r);
                return part(r) == "23" && (ind == item + "CC" || ind == item + "OC");
            });
        }
        if (buffer.reccount() == 0) return false;
        if (!buffer.has_field("hvrvp"))
            buffer.add_field({"hvrvp", xbase::field_type::numeric, 12, 3});
        table* b = &s.get("_rawcopytemp");
        for (b->go_top(); !b->eof(); b->skip(1))
            b->set("hvrvp", quantity);
        {
            xbase::position_guard keep(s);
            // The selection matters here: `indexbst` is given the session and the folders, but no
            // table.
            s.select("_rawcopytemp");
            indexbst(s, index_folders{c.settings_.data_folder, {}});
        }
        // The reference was indexed here: its orders can be searched.
        c.controlekopiebuffer(true, ref.get().alias());
        delrawtemp(&s);
        xbase::copy_to(s.get("_rawcopytemp"), _rawtemp + ".dbf");
        s.open(_rawtemp + ".dbf", "_rawtemp");
        return true;
    }

    // In layers, every line of the item takes its quantity from its production norm.
    void layered_quantities(const std::string& item)
    {
        c.s_.select(c.alias_);
        doc.set_order("zp1");
        // Record numbers are gathered first, so writing quantities cannot disturb the walk through
        // the index.
        std::vector<long> lines;
        for (doc.seek(value("23" + item + "CC")); !doc.eof() && indicatief(doc) == item + "CC";
             doc.skip(1))
            lines.push_back(doc.recno());
        const int decimals = c.settings_.ishoeveelhedenonderbouwing3cijfers ? 3 : 2;
        for (const long recno : lines) {
            doc.go(recno);
            // A result of 0 leaves the pasted quantity as it is. Otherwise 12.3456 becomes 12.35,
            // or 12.346 with three decimals.
            if (const double q = c.berekenhvhtarief(doc); q != 0)
                doc.set("hoeveelhd", text::round(q, decimals));
        }
    }

    // Handles one head row. An amount already present, or another unit or main code, is logged and
    // ends it; a differing text or an empty main code in the reference is logged but does not stop
    // the paste. An item that the reference lacks, or has without build-up lines and notes, is
    // passed over without a log entry.
    void take(long head)
    {
        c.s_.select(c.alias_);
        // Set again for each item, because `item_text` below seeks in this order and the work on
        // the item before may have left another.
        doc.set_order("zp1");
        doc.go(head);
        const std::string ind = indicatief(doc), item = text::left(ind, 6);
        c.window_->status("Inlezen referentiebegroting; post " + item);
        if (numeric(doc, "calcbedrag") != 0) {
            line(item, "is al begroot");
            return;
        }
        table& src = ref.get();
        if (!seek_head(src, doc.get("indicatief").as_string())) return;
        const std::string main = trimmed_text(src, "hoofdcode");
        // The test is one-sided: an empty main code in the reference fits any item, but an empty
        // one in the document does not fit a filled one in the reference.
        if (!((main == trimmed_text(doc, "hoofdcode") || main.empty()) &&
              trimmed_text(src, "eenheid") == trimmed_text(doc, "eenheid"))) {
            line(item, "andere hoofdcode of eenheid");
            return;
        }
        const double quantity = numeric(src, "hoeveelhd");
        // The document's text may run on past the reference's, and an empty reference text fits
        // any.
        if (!item_text(doc, ind).starts_with(item_text(src, ind)))
            line(item, "andere romptekst; begroting wel overgenomen");
        if (main.empty()) line(item, "lege hoofdcode; begroting wel overgenomen");
        if (!fill_buffer(item, quantity)) return;
        c.s_.select(c.alias_);
        // `fill_buffer` opened and selected other tables, and `paste_reference` is given no row,
        // so document and head must be current again.
        doc.go(head);
        c.window_->paste_reference();
        delrawtemp(&c.s_);
        // Comes after the paste, so that the pasted lines are among those recalculated.
        if (c.l_.level) layered_quantities(item);
    }
};

bool calc::invoegenreferentiebegroting()
{
    // Action 5: "Kies een besteksbestand (referentiebegroting)".
    const std::string file = window_->choose_file(5);
    // A cancelled choice, or the open document itself in whatever letter case, ends here without a
    // message.
    if (file.empty() || text::lower(file) == text::lower(window_->document_file())) return false;
    const std::string ext = text::upper(fs::path(file).extension().string());
    if (ext != ".BST" && ext != ".XLS") return false;
    outside_readers* readers = window_->readers();
    if (ext == ".XLS" && !readers) {
        window_->inform("Een referentiebegroting uit een Excel-sheet kan in deze versie nog "
                        "niet ingelezen worden.",
                        reference_title, 48);
        return false;
    }
    table& doc = s_.select(alias_);
    const long start = doc.recno();
    const auto filter = doc.filter();
    source_table ref(s_, settings_.data_folder);
    // A sheet is read into a table opened from a template, which must be open before its alias can
    // be handed to the reader.
    const bool opened =
        ext == ".XLS" ? ref.open_template("dcalcraw") &&
                            readers->imp_excel(s_, ref.get().alias(), file, l_.calcset, data_)
                      : ref.open_document(file);
    if (ext == ".XLS" && opened) {
        xbase::position_guard keep(s_);
        s_.select(ref.get().alias());
        indexbst(s_, index_folders{settings_.data_folder, {}});
    }
    // Codes must be eight wide, six for the item and two for the position such as CC, since they
    // are compared whole with the document's.
    if (!opened || ref.key_width() != 8) {
        window_->inform("Dit is geen geldige referentiebegroting.", reference_title, 48);
        return false;
    }
    window_->set_busy(true);
    ref.to_rtf();
    s_.select(alias_);
    doc.set_order("zp1");
    hide_tabs(doc);
    // Heads are gathered before a paste can add rows. 21011000 stays in; a heading with a blank
    // sixth character drops out.
    std::vector<long> heads;
    for (doc.seek(value("23"), {.near = true}); !doc.eof() && part(doc) == "23"; doc.skip(1))
        if (is_head_row(doc) && text::substr(text::padr(indicatief(doc), 6), 6, 1) != " ")
            heads.push_back(doc.recno());
    reference_pass pass{*this, doc, ref,
                        "Bestek: " + window_->document_file() +
                            "\r\nReferentiebegroting: " + file + "\r\n"};
    for (const long head : heads)
        pass.take(head);
    window_->status({});
    window_->set_busy(false);
    window_->show_log(pass.log, "Invoegen referentiebegroting");
    s_.select(alias_);
    inschrijfprijzenrefresh("000000", "999999", true, "", false);
    recalcall();
    // The filter noted at the start returns after prices and totals are done.
    doc.set_filter(filter);
    if (l_.fold_calc == 0) window_->show_build_up();
    s_.select(alias_);
    doc.set_order("zp1");
    // The starting record may be 0 or beyond the last one; the table then stays where it is.
    if (start > 0 && start <= doc.reccount()) doc.go(start);
    window_->repaint();
    window_->zetpositie();
    window_->refresh_toolbar();
    return true;
}

} // namespace tarnok

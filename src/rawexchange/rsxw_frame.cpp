// The frame of a RAW XML file: kind, root and contract info, the part elements in their
// order, the checks, the schema and the output.

#include "rawexchange/rawxml_reader.h"
#include "rawexchange/rsxw_p.h"
#include "rawexchange/xml_detail_log.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"

#include "platform/files/replace.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xml/schema.h"

#include <cstdio>
#include <fstream>
#include <future>

namespace tarnok::raw {

namespace {

using namespace rsxw;

// The element names that vary by document kind: `root` and `info` are whole names, the two
// suffixes are appended to the names of part and item elements. `frame_of` fills it and
// `write_rsx` copies both suffixes into the writer before any part is built.
struct kind_frame
{
    std::string root, info, part_suffix, item_suffix;
};

// Besides returning the names this sets `w.k`, which `bestek_parts` reads, so it has to run before
// the parts are written. The order of the tests decides when several flags are on: a call-off
// order goes before an agreement, then extra and less work, then a notice; with no flag on, the
// document is a bestek.
kind_frame frame_of(writer& w, bool zsx)
{
    const tarnok::locals& l = w.loc;
    if (zsx) {
        w.k = kind::bid_form;
        // Format 1.5 has one bid form root, whatever the flags say; the variants for agreements
        // and extra and less work are for 1.71 alone.
        if (!w.v171) return {"raw.inschrijvingsstaat", "raw.contractinfo.orig", "", ""};
        if (l.s_inschr_raamovereenkomst || l.s_overeenkomst)
            return {"raw.inschrijvingsstaat.raamovereenkomst", "raw.contractinfo.orig", ".ro", ""};
        if (l.s_inschr_staatmeerminder || l.s_stmeerminder)
            return {"raw.inschrijvingsstaat.meer.minder", "raw.contractinfo.orig", ".meer.minder",
                    ""};
        return {"raw.inschrijvingsstaat", "raw.contractinfo.orig", "", ""};
    }
    // In format 1.5 `s_deelopdracht` is not looked at, so such a document takes its kind from the
    // flags tested below.
    if (w.v171 && l.s_deelopdracht) {
        w.k = kind::call_off_order;
        return {"raw.deelopdracht.raamovereenkomst", "raw.contractinfo.orig", ".do", ".do"};
    }
    if (l.s_overeenkomst) {
        w.k = kind::agreement;
        if (w.v171) return {"raw.raamovereenkomst", "raw.contractinfo", ".ro", ".ro"};
        return {"raw.overeenkomst", "raw.contractinfo", ".mop", ".mop"};
    }
    if (l.s_stmeerminder) {
        w.k = kind::extra_less_work;
        return {"raw.stt.meer.minder", "raw.contractinfo.orig", ".meer.minder", ".meer.minder"};
    }
    if (l.s_nota) {
        w.k = kind::notice;
        // An open notice differs by format in its suffix: the second part becomes
        // `dl2.compleet.nvi.ro` in 1.71 and `dl2.compleet.nvi.mop` in 1.5.
        if (l.s_open)
            return w.v171 ? kind_frame{"raw.nvi.ro", "raw.contractinfo.orig", ".nvi.ro", ".nvi.ro"}
                          : kind_frame{"raw.nvi.mop", "raw.contractinfo.orig", ".nvi.mop",
                                       ".nvi.mop"};
        return {"raw.nvi", "raw.contractinfo.orig", ".nvi", ".nvi"};
    }
    w.k = kind::bestek;
    return {"raw.bestek", "raw.contractinfo", "", ""};
}

// Gives the first row of the part with this key, or null. Trailing blanks of the stored key do not
// count. The pointer refers into `w.rows` and is void once the rows are changed or freed.
const row* setting(const writer& w, std::string_view part, std::string_view key)
{
    for (const row& r : w.rows)
        if (r.bestekdeel == part && text::rtrim(r.indicatief) == key) return &r;
    return nullptr;
}

// Rows with a blank `indicatief` do not count, so a part holding only such rows is treated as
// empty and its optional element is left out.
bool part_has_rows(const writer& w, std::string_view part)
{
    for (const row& r : w.rows)
        if (r.bestekdeel == part && !text::alltrim(r.indicatief).empty()) return true;
    return false;
}

// Year, month and day with leading zeros: 5 March 2016 gives 2016-03-05. The buffer has room for
// these ten characters and the terminator.
std::string iso(const text::date& d)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buffer;
}

void contract_info(writer& w, xml::node root, const kind_frame& f)
{
    xml::node info = root.append_element(f.info);
    info.set_attribute("tabposities", "");
    info.append_element("versie.jaarversie").append_text(w.v171 ? "2015-01" : "2010-12");
    info.append_element("raw.xml.versie")
        .append_text(w.v171 ? "1.71 16/08/2016" : "1.5 24/05/2013");
    info.append_element("raw.bestek.nr").append_text(text::rtrim(w.loc.besteknummer));
    if (w.loc.s_stmeerminder || w.loc.s_nota) info.append_element("raw.bestek.nr.additioneel");
    // A missing description row still gives the element, with empty text.
    const row* description = setting(w, "03", "000001");
    info.append_element("raw.bestek.omschrijving")
        .append_text(description ? text::rtrim(description->tekst) : std::string());
    // A date set in the exchange context goes before the system clock, so a caller can fix the
    // date that is written.
    const text::date today =
        w.ctx.exchange.today.empty() ? text::date::today() : w.ctx.exchange.today;
    info.append_element("raw.contr.aangemaakt").append_text(iso(today));
    if (f.info == "raw.contractinfo")
        info.append_element("raw.contr.gewijzigd").append_text(iso(today));
    info.append_element("raw.code.licentiehouder").append_text(w.ctx.licentiehouder);
    // The row holds a piece of XML that may have several elements side by side and no root of its
    // own. Wrapping it in one element makes it parseable, and only the element children are
    // copied, not the text between them. If it does not parse, nothing is copied and the document
    // goes on without it.
    const row* carried = setting(w, carried_header_part, carried_header_key);
    bool any = false;
    if (carried && !carried->tekstrtf.empty()) {
        try {
            const auto held = xml::document::parse_text("<x>" + carried->tekstrtf + "</x>");
            for (const auto& c : held.root().children())
                if (c.is_element()) {
                    info.append_copy(c);
                    any = true;
                }
        } catch (const xml::parse_error&) {
        }
    }
    // Only when no carried element was copied does a bestek or agreement get the concept status.
    if (f.info == "raw.contractinfo" && !any) info.append_element("raw.status.concept");
}

// The document's first header line, record "00" + "2001" and zeros to the key's width.
void head_text(writer& w, xml::node root)
{
    // The element is appended before the search, so it is present, though empty, when no header
    // row matches.
    xml::node head = root.append_element("dlx.koptekst");
    for (const row& r : w.rows) {
        // The key has to equal the constant cut to the key's own length: eight characters must
        // read 20010000, nine must read 200100000. Shorter keys are passed over.
        const std::string key = text::rtrim(r.indicatief);
        if (r.bestekdeel != "00" || key.size() < 8 ||
            key != text::left("200100000", long(key.size())))
            continue;
        std::string t = rtf::rtf2tekst(r.tekstrtf);
        std::erase(t, '\r');
        tekstsimpel(head, t);
        return;
    }
}

void step(int n)
{
    progress(n, 12);
}

// Appends the parts in document order and leaves out what a kind does not have. A notice gets the
// first parts only when they have rows, while a bestek gets them even without rows. The second
// part is always made, since the items hang below it.
void bestek_parts(writer& w, xml::node root, const kind_frame& f)
{
    const bool notice = w.k == kind::notice, call_off = w.k == kind::call_off_order;
    if (part_has_rows(w, "05")) paragrafen(w, root.append_element("dlx.voor.compleet"), "05");
    // Format 1.71 has no `dl0` element, so rows of part "10" are not written here and the progress
    // goes from 1 to 3.
    if (!w.v171) {
        step(2);
        if (w.k != kind::extra_less_work && (!notice || part_has_rows(w, "10")))
            paragrafen(w, root.append_element("dl0.compleet"), "10");
    }
    step(3);
    if (!call_off && (!notice || part_has_rows(w, "11")))
        paragrafen(w, root.append_element("dl1.compleet"), "11");
    step(4);
    xml::node dl2 = root.append_element("dl2.compleet" + f.part_suffix);
    dl2.append_element("dlx.deel.naam").append_text("2.1. Algemene gegevens");
    if (part_has_rows(w, "21") && !call_off)
        paragrafen(w, dl2.append_element("dl21.compleet"), "21");
    step(5);
    xml::node dl22 = dl2.append_element("dl22.compleet" + f.part_suffix);
    dl22.append_element("dlx.deel.naam").append_text("2.2. Nadere Beschrijving");
    if (!notice) {
        xml::node verkl = dl22.append_element("dl22.verkl.compleet");
        verkl.append_element("dlx.deel.naam").append_text("2.2. Verklaring");
        paragrafen(w, verkl, "22");
    }
    step(6);
    posten(w, dl22.append_element("dl22.vsub.compleet" + f.part_suffix));
    step(7);
    xml::node tail = dl22.append_element("dl22.staart.compleet" + f.part_suffix);
    if (!notice) tail.append_element("romptekst").append_text("TRANSPORT SUBTOTAAL");
    staartposten(w, tail);
    step(8);
    if (!call_off) bepalingen(w, root.append_element("dl3.compleet"));
    step(9);
    if (part_has_rows(w, "32")) paragrafen(w, root.append_element("dlx.na.compleet"), "32");
    step(10);
    // Notices and call-off orders end after part "32"; the documents for the bid belong to the
    // other kinds.
    if (!notice && !call_off) {
        if (part_has_rows(w, "38"))
            paragrafen(w, root.append_element("dlx.voor.inschrijving.compleet"), "38");
        step(11);
        inschrijvingsdocumenten(w, root);
    }
    step(12);
}

void bid_form_parts(writer& w, xml::node root, const kind_frame& f)
{
    xml::node voorblad = root.append_element("ins.stt.voorblad");
    voorblad.append_element("dlx.deel.naam").append_text("Inschrijvingsstaat");
    zsx_cover(w, voorblad);
    step(4);
    inschrijvingsstaat(w,
                       root.append_element("ins.stt.voorsubtot" + (w.v171 ? f.part_suffix : "")));
    step(8);
    inschrijvingsstaatstaart(
        w, root.append_element("ins.stt.staart" + (w.v171 ? f.part_suffix : "")));
    // The cover element is appended first to hold its place in the document, but this fill runs
    // last, when the bid form's rows and tail have been built.
    zsx_cover_fill(w, root);
    step(12);
}

// Puts back what the write changes for its duration, on every way out.
class write_scope
{
public:
    // The old values are taken in the initialiser list, before the body sets `fold_all` to 1. The
    // scope must be made before `read_document`, or the record number kept would not be the
    // window's own.
    write_scope(tarnok::locals& l, xbase::table& t)
        : l_(l), t_(t), fold_(l.fold_all), recno_(t.recno())
    {
        l_.fold_all = 1;
    }
    ~write_scope()
    {
        progress(1, 1);
        zetmessage();
        l_.fold_all = fold_;
        // Goes back only to a record that exists; number 0 or a number past the last record is
        // left alone.
        if (recno_ > 0 && recno_ <= t_.reccount()) t_.go(recno_);
    }
    // A copy would restore the same state a second time when it is destroyed.
    write_scope(const write_scope&) = delete;
    write_scope& operator=(const write_scope&) = delete;

private:
    tarnok::locals& l_;
    xbase::table& t_;
    int fold_;
    long recno_;
};

// Returns true only after the target was replaced. The refusals come in a fixed order: problems
// gathered while building, items that begin with 90, a missing schema, a schema error, a failed
// write. Cancelling the bid form question returns false without a message.
bool write_rsx(rsx_write_context& ctx, exchange_window& window,
               const std::filesystem::path& target, bool v171)
{
    // The leading dot is dropped and the rest put in capitals, so `.zsx` and `.ZSX` both select
    // the bid form.
    std::string ext = target.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    ext = text::upper_ascii(ext);
    const std::string title = "Aanmaken " + ext + "-bestand";
    const std::string version = v171 ? "1.71" : "1.5";
    // The schema compiles while the document is read and its tree built.
    const auto xsd = ctx.program_folder / "RSX" / version / "RAWSX.xsd";
    const bool have_schema = std::filesystem::is_regular_file(xsd);
    // Leaving early, as on a cancelled question, still waits for the compilation, because the
    // destructor of a future from `std::async` blocks until its task is done. The task has its own
    // copy of the path.
    std::future<std::unique_ptr<xml::compiled_schema>> schema;
    if (have_schema)
        schema = std::async(std::launch::async,
                            [xsd] { return std::make_unique<xml::compiled_schema>(xsd); });
    xbase::table& table = ctx.exchange.session.select(window.alias());
    writer w(ctx, window.locals(), v171);
    // Declared outside the block, as the tree is needed after the scope has put the window back;
    // filled later, once the root name is known.
    std::optional<xml::document> doc;
    {
        zetmessage("RSX-bestand " + target.string() + " maken");
        write_scope scope(w.loc, table);
        w.rows = read_document(table);
        const bool zsx = ext == "ZSX";
        const kind_frame f = frame_of(w, zsx);
        w.part_suffix = f.part_suffix;
        w.item_suffix = f.item_suffix;
        w.heading_suffix = w.loc.s_nota ? ".nvi" : "";
        if (zsx && ctx.v_isbestek) {
            // Without a `frmzsx` the answer counts as cancelled. Answer 1 writes amounts, another
            // non-zero answer leaves them out.
            const int answer = ctx.frmzsx ? ctx.frmzsx() : 0;
            if (answer == 0) return false;
            w.amounts = answer == 1;
        }
        doc.emplace(xml::document::create(f.root));
        xml::node root = doc->root();
        root.set_xsi_attribute("noNamespaceSchemaLocation",
                               ctx.debug
                                   ? "file:///" + ctx.program_folder.string() + "/" +
                                         (v171 ? "RSX/1.71/RAWSX.xsd" : "RSX\\1.5\\RAWSX.xsd")
                               : v171 ? std::string("RAWSX.xsd")
                                      : ctx.schema_address_15);
        contract_info(w, root, f);
        head_text(w, root);
        progress(1, 12, "RSX-bestand " + target.filename().string() + " maken");
        if (zsx)
            bid_form_parts(w, root, f);
        else
            bestek_parts(w, root, f);
    }
    // The schema check reads the tree beside its serialising; both only read it.
    std::future<xml::validation> check;
    // The task refers to both `doc` and `schema`. `check` is declared after them and so is
    // destroyed first, waiting for the task; an early return below therefore does not pull the
    // tree away under it. An exception from compiling the schema passes through this task and
    // surfaces at `check.get()`.
    if (have_schema)
        check = std::async(std::launch::async,
                           [&built = *doc, &schema] { return schema.get()->check(built); });
    const std::string xml_text = doc->serialise_without_declaration();
    if (ctx.debug && ctx.exchange.set_clipboard) ctx.exchange.set_clipboard(xml_text);
    // Problems do not stop the building; they are gathered and shown together, so the user sees
    // them in one message.
    if (!w.problems.empty()) {
        xakkoord("De volgende problemen zijn geconstateerd:\r" + w.problems, title, 64);
        return false;
    }
    for (const row& r : w.rows)
        if (r.bestekdeel == "23" && r.indicatief.rfind("90", 0) == 0) {
            xakkoord("Dit bestek bevat besteksposten beginnend met 90.\rDeze besteksposten zijn "
                     "niet toegestaan.",
                     title, 64);
            return false;
        }
    if (!have_schema) {
        xakkoord("Het " + ext +
                     "-bestand kan niet gevalideerd worden en kan daarom niet worden "
                     "opgeslagen.\r\rHet bestand " +
                     text::lower(ctx.program_folder.string() + "\\") + "RSX\\" + version +
                     "\\RAWSX.xsd bestaat niet.",
                 title, 64);
        return false;
    }
    // Freeing the rows costs as much as serialising: done while the check still runs.
    std::vector<row>().swap(w.rows);
    // From here `w.rows` is empty; checks that need the rows have to stand above. The call waits
    // until the schema check is done.
    xml::validation v = check.get();
    if (!v.valid()) {
        // The built tree has no positions: the text as written gives them.
        try {
            // This second verdict replaces the first. When the text cannot even be parsed, the
            // parser's position and reason are reported in the same way as a schema error.
            v = xml::validate(xml::document::parse_text(xml_text), xsd);
        } catch (const xml::parse_error& e) {
            v.result = xml::validation::outcome::invalid;
            v.line = e.line();
            v.column = e.column();
            v.reason = e.reason();
            v.detail = e.detail();
        }
    }
    if (!v.valid()) {
        log_xml_detail(target, v.line, v.detail);
        xakkoord("Het " + ext + "-bestand voldoet niet aan het schema.\r\rPositie " +
                     std::to_string(v.column) + ": " + v.reason,
                 title, 64);
        return false;
    }
    if (!files::replace_file(target, xml_text)) {
        xakkoord("Het " + ext + "-bestand kan niet worden geschreven: " + target.string(), title,
                 48);
        return false;
    }
    return true;
}

} // namespace

bool exp_rsx(rsx_write_context& ctx, exchange_window& window, const std::filesystem::path& target)
{
    return write_rsx(ctx, window, target, false);
}

bool exp_rsx2015(rsx_write_context& ctx, exchange_window& window,
                 const std::filesystem::path& target)
{
    return write_rsx(ctx, window, target, true);
}

} // namespace tarnok::raw

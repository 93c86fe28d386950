#pragma once
// Documents for the RAW XML writers: a client's file read in and started as the program opens
// one, the rest added as the user adds it in the document's window; written, checked and read
// back by the RAW XML reader into a fresh template copy.

#include "../app/program/catalogue_items.h"
#include "../started_document.h"
#include "fixture.h"
#include "made_document.h"
#include "xml_window.h"

#include "../grid/exchange_document.h"

#include "rawexchange/document_rows.h"
#include "rawexchange/rawxml_reader.h"
#include "rawexchange/rsx_template.h"
#include "rawexchange/rsx_writer.h"

#include "platform/xml/document.h"

#include <cstdlib>

namespace rawexchange_test {

// The kinds of document the writers tell apart.
enum class doc_kind {
    bestek,
    agreement,
    extra_less,
    notice,
    notice_open,
    call_off,
    bid_form,
    bid_framework,
    bid_extra_less
};

inline bool is_bid(doc_kind k)
{
    return k == doc_kind::bid_form || k == doc_kind::bid_framework ||
           k == doc_kind::bid_extra_less;
}

inline bool is_notice(doc_kind k)
{
    return k == doc_kind::notice || k == doc_kind::notice_open;
}

// The root of the client's file of the kind in the format.
inline std::string root_of(doc_kind k, bool v171)
{
    switch (k) {
    case doc_kind::bestek:
        return "raw.bestek";
    case doc_kind::agreement:
        return v171 ? "raw.raamovereenkomst" : "raw.overeenkomst";
    case doc_kind::extra_less:
        return "raw.stt.meer.minder";
    case doc_kind::notice:
        return "raw.nvi";
    case doc_kind::notice_open:
        return v171 ? "raw.nvi.ro" : "raw.nvi.mop";
    case doc_kind::call_off:
        return "raw.deelopdracht.raamovereenkomst";
    case doc_kind::bid_form:
        return "raw.inschrijvingsstaat";
    case doc_kind::bid_framework:
        return "raw.inschrijvingsstaat.raamovereenkomst";
    case doc_kind::bid_extra_less:
        return "raw.inschrijvingsstaat.meer.minder";
    }
    return {};
}

class rsx_writer_test : public exchange_test
{
protected:
    void SetUp() override
    {
        exchange_test::SetUp();
        program_ = root_ / "program";
        fs::create_directories(program_);
        fs::copy(RSX_SOURCE_DIR, program_ / "RSX", fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(SAMPLE_DATA_DIR))
            if (entry.path().filename().string().rfind("sjabloon", 0) == 0 ||
                entry.path().stem() == "dinschr2010")
                fs::copy_file(entry.path(), data_ / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
    }

    // The window's locals of the document read in.
    tarnok::locals& loc() { return window_->locals(); }

    // The client's exchange file of the kind `root` read by the XML reader into an empty copy
    // of the template `stem`, as the program opens one; the window's locals then read the
    // year and the kind from what it wrote. The file is of catalogue 2015 in format 1.71, else
    // of 2010 in 1.5, unless `version` or `year` says otherwise.
    xbase::table& received(const std::string& root, bool v171, const std::string& stem = {},
                           std::string version = {}, std::string year = {},
                           const std::string& body = {})
    {
        return received_file(client_file(root, v171, body, std::move(version), std::move(year)),
                             stem);
    }

    // The client's file `received` reads.
    static std::string client_file(const std::string& root, bool v171,
                                   const std::string& body = {}, std::string version = {},
                                   std::string year = {})
    {
        if (version.empty()) version = v171 ? "1.71" : "1.5";
        if (year.empty()) year = v171 ? "2015-01" : "2010-12";
        const bool own_info =
            root == "raw.bestek" || root == "raw.overeenkomst" || root == "raw.raamovereenkomst";
        return exchange_file(root, own_info ? "raw.contractinfo" : "raw.contractinfo.orig", body,
                             year, version);
    }

    // The client's file `xml`, saved as `name`, read in as `received` reads one.
    // `stem`: the template the opening reads it into (none: the one it chooses).
    xbase::table& received_file(const std::string& xml, std::string stem = {},
                                const std::string& name = "aangeleverd.xml")
    {
        const fs::path file = path(name);
        write_bytes(file, xml);
        const auto chosen = tarnok::raw::rsx_template(file);
        if (stem.empty()) stem = chosen.value_or("dbstk2010");
        if (chosen && *chosen != stem)
            throw std::runtime_error("the open reads this file into " + *chosen + ", not " + stem);
        if (session_.used("doc")) session_.close("doc");
        window_.reset();
        // The opening's working copy of the template, kept to what the reader keeps.
        tarnok::raw::keep_settings_and_titles(from_template(stem, "doc"));
        window_ = std::make_unique<xml_window>(session_, "doc", data_);
        const auto r = tarnok::raw::imp_rsx(
            context(), *window_,
            {.file = file,
             .working = root_ / "doc",
             .program_folder = program_,
             .general_bestek = tarnok::general_bestek_file(
                 {.data = SAMPLE_DATA_DIR, .bestek = {}, .program = program_})});
        if (!r.result || !r.llsucces)
            throw std::runtime_error(
                "the client's file was refused: " +
                (prompter_.questions.empty() ? std::string() : prompter_.questions.back().text));
        // The window then starts the working copy as a document it opened.
        window_.reset();
        session_.close("doc");
        const fs::path working = root_ / "doc.bst";
        fs::rename(root_ / "doc.dbf", working);
        started_document::opened_from(working, data_, name);
        session_.open(working, "doc", {.mode = xbase::open_mode::exclusive}).set_order("zp1");
        window_ = std::make_unique<xml_window>(session_, "doc", data_);
        session_.select("doc");
        loc().Init();
        return session_.select("doc");
    }

    // The client's file of the kind, of the format's catalogue year, read in as above.
    xbase::table& received(doc_kind k, bool v171) { return received(root_of(k, v171), v171); }

    // The heading the client's file brought (record "00" + "2001"), to type over.
    xbase::table& heading(xbase::table& t)
    {
        const std::string key =
            t.field(t.field_index("indicatief")).width == 9 ? "200100000" : "20010000";
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == "00" &&
                text::rtrim(t.get("indicatief").as_string()) == key)
                return t;
        throw std::runtime_error("the client's file brought no heading");
    }

    // A paragraph 01 of a client's file: its name and text; `fixed`: the user may not remove
    // it, `fixed_name`: nor rename it.
    static std::string client_paragraph(const std::string& title, const std::string& text,
                                        bool fixed = false, bool fixed_name = false)
    {
        const std::string change = fixed_name ? " muteren=\"nee\"" : " muteren=\"ja\"";
        return xml_element("dlx.paragraaf",
                           xml_element("dlx.paragraafnummer", "01", change) +
                               xml_element("dlx.paragraafnaam", title, change) +
                               xml_element("dlx.paragraaftekst", text, " muteren=\"ja\""),
                           fixed ? " verwijderen=\"nee\"" : " verwijderen=\"ja\"");
    }

    // The element suffix of the parts of a client's file whose root is `root`.
    static std::string part_suffix(const std::string& root)
    {
        if (root == "raw.overeenkomst") return ".mop";
        if (root == "raw.raamovereenkomst") return ".ro";
        if (root == "raw.stt.meer.minder") return ".meer.minder";
        if (root == "raw.deelopdracht.raamovereenkomst") return ".do";
        return "";
    }

    // Deel 2.2 of a client's file of the root `root` holding `content`; the declaration, which
    // only the client's file brings (a notice and a bid form have none), comes first.
    static std::string client_part22(const std::string& root, const std::string& content = {})
    {
        const bool declared = root.rfind("raw.nvi", 0) != 0 && root.rfind("raw.inschr", 0) != 0;
        std::string dl22 =
            declared ? xml_element("dl22.verkl.compleet", client_paragraph("VERKLARING", "Tekst"))
                     : std::string();
        dl22 += content;
        if (dl22.empty()) return {};
        const std::string s = part_suffix(root);
        return xml_element("dl2.compleet" + s, xml_element("dl22.compleet" + s, dl22));
    }

    // The heading 95 of the provisional sums, its element named as the writer names it.
    static std::string sums_heading(const std::string& suffix)
    {
        return xml_element("dl22.staart.2cijfer.stelpost" + suffix,
                           xml_element("dl22.staart.nr2.stelpost", "95") +
                               xml_element("romptekst", "Stelposten"));
    }

    // A bid form's schedule of the root `root`, which only the client's file brings:
    // heading 01 with item 010010 in `unit` and code `code`, the tail headings and a
    // provisional sum of code `sum_code`, quantities and prices open; the elements named as
    // the writer names them for the kind.
    static std::string client_bid_schedule(const std::string& root, bool v171,
                                           const std::string& unit, const std::string& code,
                                           const std::string& sum_code)
    {
        const bool extra_less = v171 && root == "raw.inschrijvingsstaat.meer.minder";
        const std::string s = !v171                                               ? ""
                              : root == "raw.inschrijvingsstaat.raamovereenkomst" ? ".ro"
                              : extra_less                                        ? ".meer.minder"
                                                                                  : "";
        const std::string own = extra_less ? "ins.stt.meer.minder." : "ins.stt.";
        auto quantity = [](const std::string& element, const std::string& kenmerk) {
            return xml_element(element, "0", " kenmerk=\"" + kenmerk + "\"");
        };
        const std::string items =
            xml_element("dl22.bpost.tussenhoofd", xml_element("dl22.bpost.tussenhoofdnr", "01") +
                                                      xml_element("romptekst", "Grondwerk")) +
            xml_element(own + "bpost.6cijfer.0" + (s == ".ro" ? s : ""),
                        xml_element("dl22.bpost.nr6.0", "010010") +
                            xml_element("romptekst", "Ontgraven") +
                            xml_element("dl22.eenheid.res.verpl", unit) +
                            quantity("ins.stt.hoev.res.verpl", code));
        const std::string tail =
            xml_element("dl22.staart.1cijfer", xml_element("dl22.staart.nr1", "9") +
                                                   xml_element("romptekst", "Staartposten")) +
            sums_heading("") +
            xml_element(own + "staart.6cijfer.0.stelpost",
                        xml_element("dl22.staart.nr6.0.stelpost", "950010") +
                            xml_element("romptekst", "Onvoorzien") +
                            xml_element("dl22.staart.eenheid", "EUR") +
                            quantity("ins.stt.staart.hoev.res.verpl.stelpost", sum_code));
        return xml_element("ins.stt.voorsubtot" + s, items) +
               xml_element("ins.stt.staart" + s, tail);
    }

    // The document read in, closed: the path of its table, for the window's own steps.
    fs::path closed_document()
    {
        window_.reset();
        closed_ = session_.get("doc").path();
        session_.close("doc");
        return closed_;
    }

    // The document `closed_document` left opened again as its window opens it.
    xbase::table& reopened_document()
    {
        xbase::table& t = session_.open(closed_, "doc", {.mode = xbase::open_mode::exclusive});
        t.set_order("zp1");
        window_ = std::make_unique<xml_window>(session_, "doc", data_);
        loc().Init();
        return session_.select("doc");
    }

    // The document read in closed while its window stays open with the locals it read: for
    // the window's own steps, after which `same_window_again` goes on with it.
    fs::path closed_behind_window()
    {
        closed_ = session_.get("doc").path();
        session_.close("doc");
        return closed_;
    }

    // The document `closed_behind_window` left opened again in the same window, which does
    // not start it a second time.
    xbase::table& same_window_again()
    {
        session_.open(closed_, "doc", {.mode = xbase::open_mode::exclusive}).set_order("zp1");
        return session_.select("doc");
    }

    // The numbers `typed` into the item-number column of the document, then `user` run in
    // its window (texts and cells typed), the document opened again.
    void as_user(const std::vector<std::string>& typed,
                 const std::function<void(document_at_work&)>& user = {})
    {
        const fs::path file = closed_document();
        EXPECT_EQ(typed_item_numbers(file, data_, typed), std::vector<std::string>(typed.size()));
        if (user) {
            document_at_work w(file, data_);
            user(w);
        }
        reopened_document();
    }

    // Paragraph 01 of each of `parts` (paragraph parts) added by the window's paragraph
    // command and its title and text typed in their rows.
    static void add_paragraphs(document_at_work& w, const std::vector<std::string>& parts,
                               const std::string& title, const std::string& text)
    {
        const bool notice = w.doc().field(w.doc().field_index("indicatief")).width == 9;
        const std::string key = notice ? "010000000" : "01000000";
        for (const std::string& part : parts) {
            w.content().insertparagraaf(part);
            EXPECT_TRUE(w.typed(part + key, 0, title)) << part;
            EXPECT_TRUE(w.typed(part + key, 1, text)) << part;
        }
    }

    // The document read in with paragraph 01 of each of `parts` added as above.
    xbase::table& with_paragraphs(const std::vector<std::string>& parts)
    {
        {
            document_at_work w(closed_document(), data_);
            add_paragraphs(w, parts, "TITEL", "Tekst");
        }
        return reopened_document();
    }

    tarnok::raw::rsx_write_context& writer_context()
    {
        if (!wctx_)
            wctx_ = std::make_unique<tarnok::raw::rsx_write_context>(
                tarnok::raw::rsx_write_context{.exchange = context(),
                                               .program_folder = program_,
                                               .licentiehouder = "4711",
                                               .frmzsx = [this] { return zsx_answer; }});
        return *wctx_;
    }

    bool write(const std::string& file_name, bool v171)
    {
        session_.select(window_->alias());
        return v171 ? tarnok::raw::exp_rsx2015(writer_context(), *window_, path(file_name))
                    : tarnok::raw::exp_rsx(writer_context(), *window_, path(file_name));
    }

    bool xmllint_accepts(const std::string& file_name, const std::string& version)
    {
        const std::string cmd = "xmllint --noout --nonet --schema '" +
                                (program_ / "RSX" / version / "RAWSX.xsd").string() + "' '" +
                                path(file_name).string() + "' >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    // The file read back into a fresh copy of the template under `alias`.
    // Into the template the opening chooses for the file.
    bool read_back(const std::string& file_name, const std::string& alias)
    {
        const std::string stem = tarnok::raw::rsx_template(path(file_name)).value_or("dbstk2010");
        tarnok::raw::keep_settings_and_titles(from_template(stem, alias));
        xml_window reader_window(session_, alias, data_);
        const auto r = tarnok::raw::imp_rsx(
            context(), reader_window,
            {.file = path(file_name), .working = root_ / alias, .program_folder = program_});
        return r.result;
    }

    xml::document parsed(const std::string& file_name)
    {
        return xml::document::parse_file(path(file_name), {.drop_blank_text = true});
    }

    fs::path program_, closed_;
    std::unique_ptr<xml_window> window_;
    std::unique_ptr<tarnok::raw::rsx_write_context> wctx_;
    int zsx_answer = 1;
};

} // namespace rawexchange_test

#pragma once
// Rows of a part as the program's writers add them to a recording window's document.

#include "../admin/quiet_admi_view.h"
#include "../calc/dropped_tariff.h"
#include "../quiet_content_window.h"
#include "../shipped_tables.h"
#include "admin/admi_object.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/cost_split_row.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/typed_item.h"
#include "masterdata/data.h"
#include "plans/plan_window.h"
#include "plans/plans.h"
#include "recording_window.h"
#include "sample_plans.h"
#include "window/editor/line_rows.h"
#include "window/mouse/mouse_routing.h"

#include "platform/text/strings.h"

#include <QTemporaryDir>

#include <filesystem>
#include <stdexcept>
#include <string>

// The plan operations of the window, on the sample data folder.
struct sample_plans : window_plan_operations
{
    explicit sample_plans(recording_window& w)
        : window_plan_operations(w.session(), w.host(), w.getlocals())
    {
    }
};

// Item `number` typed into the item-number column; its head row (0), first text row (1)
// or a second text row as Enter in that text adds one (2) left current.
inline void write_item_row(recording_window& w, const std::string& number = "010010",
                           int line = 1)
{
    xbase::table& t = w.document_table();
    tarnok::document::write_new_item(t, number, "");
    const std::string head = "23" + number + "00";
    if (!tarnok::document::seek_row(t, head)) throw std::logic_error("no item " + number);
    if (line == 0) return;
    t.skip(1);
    if (line == 1) return;
    tarnok::line_rows::regelinvoegen(t, 1, false);
    for (tarnok::document::seek_row(t, head); !t.eof() && t.get("regelnr").as_number() != line; t.skip()) {
    }
    if (t.eof() || !t.get("indicatief").as_string().starts_with(number))
        throw std::logic_error("no second text row of " + number);
}

// The first row of `part` in the new document, as its template has it (line 0 a part's
// title row; -1 whichever comes first).
inline void go_to_template_row(recording_window& w, const std::string& part, double line = -1)
{
    xbase::table& t = w.document_table();
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("bestekdeel").as_string() == part &&
            (line < 0 || t.get("regelnr").as_number() == line))
            return;
    throw std::logic_error("no row of part " + part + " in the template");
}

// Chapter 01 of the provisions as "Hoofdstuk toevoegen" adds it; its row left current.
inline void write_provision_row(recording_window& w)
{
    quiet_content_window view;
    tarnok::bestek_content content(w.session(), w.host(), w.getlocals(), view);
    if (!content.insertbepaling("01", "")) throw std::logic_error("no provision chapter 01");
    w.session().select(w.host().name());
}

// Chapter 01 of the provisions, then its paragraph, article and clause 01010101, each as
// its insert command adds it after the one before.
inline void write_provision_clause(recording_window& w)
{
    write_provision_row(w);
    quiet_content_window view;
    tarnok::bestek_content content(w.session(), w.host(), w.getlocals(), view);
    for (int level : {2, 3, 4})
        if (!content.insertbepaling(level)) throw std::logic_error("no provision");
    w.session().select(w.host().name());
}

// The number dialog of a new paragraph or document answered with `number`.
struct numbered_content_window : quiet_content_window
{
    std::string number = "01";
    std::string frmpostnummer_deel(const std::string&, const std::string&) override
    {
        return number;
    }
};

// Paragraph (or, in the safety plan's and the inspection plan's parts, document) `number`
// of `part` as "Paragraaf toevoegen" adds it; its title row left current. A document of a
// catalogue before 2005 has no part 0 ("11"): its command for part 10 is the one of part 0.
inline void write_paragraph(recording_window& w, const std::string& part,
                            const std::string& number = "01")
{
    const bool before_2005 = w.getlocals().s_versie < 2005;
    if (before_2005 && part == "11") throw std::logic_error("no part 0 before 2005");
    xbase::table& t = w.document_table();
    const long before = t.reccount();
    numbered_content_window view;
    view.number = number;
    tarnok::bestek_content content(w.session(), w.host(), w.getlocals(), view);
    content.insertparagraaf(before_2005 && part == "10" ? "11" : part);
    w.session().select(w.host().name());
    if (t.reccount() == before || t.get("bestekdeel").as_string() != part)
        throw std::logic_error("no paragraph of part " + part);
}

// An extra claim (part "27") or a discount ("29") as the administration's add command
// makes it today; its text row left current.
inline void write_claim(recording_window& w, bool claim = true)
{
    tarnok::document_settings settings;
    settings.data_folder = SAMPLE_DATA_DIR;
    quiet_admi_view view;
    tarnok::admi_object administration(w.session(), w.host(), w.getlocals(), view, settings);
    if (claim)
        administration.addextradeclaratie();
    else
        administration.addkorting();
    w.session().select(w.host().name());
    if (w.document_table().get("bestekdeel").as_string() != (claim ? "27" : "29"))
        throw std::logic_error("no claim added");
}

// Tariff T100 taken into the document's tariff list (part "80", its header with it) as the
// engine takes a dropped tariff; its row left current.
inline void write_tariff_row(recording_window& w)
{
    tarnok::data master{w.session(), SAMPLE_DATA_DIR};
    tarnok::calc engine{w.session(), w.host().name(), w.getlocals(), master,
                        tarnok::calc_settings{}};
    engine.bewaartariefinbestek2("T100", "Graafmachine", "uur", 60, 60, 0, 0, "00", false);
    xbase::table& t = w.session().select(w.host().name());
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("bestekdeel").as_string() == "80" &&
            t.get("indicatief").as_string().starts_with("T100"))
            return;
    throw std::logic_error("no tariff T100");
}

// A build-up line under `item` from the sample's tariff T100, as a drop from the tariff list
// inserts it (the tariff taken into the document's list too); with `package` the drop of
// T100 as a work-package element instead, as outside a layered calculation. The master
// elements are closed again. The line left current.
inline long write_calculation_line(recording_window& w, const QTemporaryDir& dir,
                                   const std::string& item = "010010", double quantity = 1,
                                   bool package = false)
{
    namespace fs = std::filesystem;
    const fs::path folder = dir.path().toStdString();
    if (!fs::exists(folder / "_element.dbf")) copy_shipped_tables(folder, {"_element"});
    tarnok::data master{w.session(), folder};
    tarnok::calc engine{w.session(), w.host().name(), w.getlocals(), master,
                        tarnok::calc_settings{}};
    w.session().open(folder / "_element.dbf", "tari").set_order("tari_n");
    xbase::table& t = w.session().select(w.host().name());
    long line = 0;
    if (package) {
        const long before = t.reccount();
        engine.addfromelement(0, "00", "T100", item, 1, {});
        w.session().select(w.host().name());
        line = appended_line(t, before);
        if (line && quantity != 0) {
            t.go(line);
            engine.sethoeveelheid(t, 0, quantity, {}, true);
        }
    } else {
        line = drop_tariff(engine, w.session(), w.host().name(), "T100", item, quantity);
    }
    w.session().close("tari");
    w.session().select(w.host().name());
    if (!line) throw std::logic_error("T100 not inserted under " + item);
    t.go(line);
    return line;
}

// The cost split of `item` by cost centre 100 as a drop of that centre on the item writes
// it; its row left current.
inline void write_cost_split_row(recording_window& w, const std::string& item = "010010")
{
    xbase::table& t = w.document_table();
    if (!tarnok::document::seek_row(t, "23" + item + "00") ||
        !tarnok::document::add_cost_split_row(t, "100", "Uitvoering"))
        throw std::logic_error("no cost split on " + item);
}

// The sample's inspection plan generated as "Keuringsplan genereren" makes it; on the
// line of its general points.
inline void write_inspection_plan(recording_window& w)
{
    if (!sample_plans(w).plan.invoegenkeuringsplan(1))
        throw std::logic_error("no inspection plan");
    xbase::table& t = w.session().select(w.host().name());
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("indicatief").as_string().starts_with("0     KP")) return;
    throw std::logic_error("no general inspection points");
}

// The design phase's safety plan generated from the sample as "V&G-plan genereren" makes
// it (its columns with it), then a risk added to item 010010 by Ctrl+Insert in the
// safety-plan module; its risk row (code "1") left current, chosen by a click in its box
// when `chosen`.
inline void write_risk(recording_window& w, bool chosen = false)
{
    if (!sample_plans(w).plan.invoegenvgplan(1)) throw std::logic_error("no safety plan");
    write_item_row(w);
    sample_plans(w).plan.addvgplanregel();
    xbase::table& t = w.session().select(w.host().name());
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("indicatief").as_string().starts_with("010010VG") &&
            text::rtrim(t.get("hoofdcode").as_string()) == "1") {
            if (chosen && !tarnok::mouserouting::toggle_vgselect(t))
                throw std::logic_error("the risk was not chosen");
            return;
        }
    throw std::logic_error("no risk on 010010");
}

// The filler row that closes item `item`, as the empty-rows command adds it; left current.
inline void write_filler_row(recording_window& w, const std::string& item = "010010")
{
    {
        quiet_content_window view;
        tarnok::bestek_content content(w.session(), w.host(), w.getlocals(), view);
        content.legeregelsinvoegen(item);
    }
    xbase::table& t = w.session().select(w.host().name());
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("indicatief").as_string().starts_with(item + "ZZ")) return;
    throw std::logic_error("no filler row of " + item);
}

// Heading `number` (three or five digits, or a tail chapter such as "99") as "Tussenhoofd
// toevoegen" adds it; its text row left current.
inline void write_heading(recording_window& w, const std::string& number)
{
    {
        quiet_content_window view;
        tarnok::bestek_content content(w.session(), w.host(), w.getlocals(), view);
        if (!content.addtussenhoofd(number)) throw std::logic_error("no heading " + number);
    }
    xbase::table& t = w.session().select(w.host().name());
    if (!tarnok::document::seek_row(t, "23" + text::padr(number, 6) + "00"))
        throw std::logic_error("no heading " + number);
    t.skip(1);
}

// A note on the current row as "Notitie invoegen" adds it in the module; left current.
inline void write_note(recording_window& w)
{
    sample_plans(w).plan.aantekeninginvoegen();
    w.session().select(w.host().name());
}

// On the first row of the table that `wanted` takes.
template <class predicate> void go_to_row(recording_window& w, predicate wanted)
{
    xbase::table& t = w.document_table();
    for (t.go_top(); !t.eof(); t.skip())
        if (wanted(static_cast<const xbase::table&>(t))) return;
    throw std::logic_error("no such row");
}

// Item `number` inserted from the sample catalogue of the document's year, as a drop of its
// main code `code` inserts it; the catalogue is closed again. Its head row left current.
inline void insert_catalogue_item(recording_window& w, const QTemporaryDir& dir,
                                  const std::string& number, const std::string& code)
{
    namespace fs = std::filesystem;
    const fs::path folder = dir.path().toStdString();
    const std::string stem = "cat" + std::to_string(w.getlocals().s_versie);
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        if (!fs::exists(folder / (stem + ext)))
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (stem + ext), folder / (stem + ext));
    w.take_catalogue(folder / (stem + ".dbf"));
    w.session().select(w.host().name());
    {
        quiet_content_window view;
        tarnok::bestek_content content(w.session(), w.host(), w.getlocals(), view);
        content.insertbestekspost(number, code, {});
    }
    w.session().close("cat");
    xbase::table& t = w.session().select(w.host().name());
    if (!tarnok::document::seek_row(t, "23" + number + "00"))
        throw std::logic_error("no " + number + " from the catalogue");
}

// The sample's registration forms (part "60") inserted as "Registratieformulieren
// invoegen" inserts them.
inline void insert_forms(recording_window& w)
{
    if (!sample_plans(w).plan.invoegenregistratieformulieren())
        throw std::logic_error("no forms inserted");
    w.session().select(w.host().name());
}

// On line `line` of the form whose code begins with `form`.
inline void go_to_form_row(recording_window& w, const std::string& form, double line)
{
    xbase::table& t = w.document_table();
    for (t.go_top(); !t.eof(); t.skip())
        if (t.get("bestekdeel").as_string() == "60" &&
            t.get("indicatief").as_string().starts_with(form) &&
            t.get("regelnr").as_number() == line)
            return;
    throw std::logic_error("no line of form " + form);
}

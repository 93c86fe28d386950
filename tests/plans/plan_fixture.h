#pragma once
// A new document of the 2015 bestek template (or another document the program made, a
// client's notice read in) started as the window starts it, with its journal and the content
// object's recording window (the content fixture's), a data folder of its own with index.dbf
// and the sample's plan master tables, and the plan operations over them on a recording plan
// window.

#include "../content/content_fixture.h"
#include "../free_table.h"
#include "../platform/xbase/child_process.h"
#include "../shipped_tables.h"
#include "../started_document.h"
#include "document/admi_check.h"
#include "document/container.h"
#include "document/document_table.h"
#include "document/row_plain_text.h"
#include "plans/plans.h"
#include "platform/files/folders.h"
#include "platform/office/spreadsheet_app.h"
#include "platform/ui/scripted_prompter.h"
#include "retyped_row.h"
#include "window/numbering/item_number_entry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>

class recording_plan_window : public tarnok::plan_window
{
public:
    std::string kies_keuringsplanbestek() override
    {
        ++choices;
        return chosen;
    }
    std::string kies_vgplanbestek() override
    {
        ++choices;
        return chosen;
    }
    std::string frmvgplaninvoegen() override
    {
        ++dialogs;
        return dialog_answer;
    }
    void toon_vgplan() override { ++vg_shown; }
    void undo_reset() override { ++resets; }
    void toon_keuringsplan() override { ++shown; }
    void nieuwe_kpregel() override { ++new_lines; }
    void verversen() override { ++refreshes; }
    std::string frmnieuwebepaling() override
    {
        ++provision_dialogs;
        return provision_number;
    }
    void checktitles(const std::string& key) override { titled.push_back(key); }
    void bepaling_tonen() override { ++provisions_shown; }
    void notitie_bewerken(int caret) override { carets.push_back(caret); }

    std::string frmcommondialog(int action) override
    {
        dialog_actions.push_back(action);
        return file_answer;
    }
    bool imp_rsu(const std::string& file, const std::string& table) override
    {
        return read_rsu ? read_rsu(file, table) : false;
    }
    bool imp_rsx(const std::string& file, const std::string& table) override
    {
        return read_rsx ? read_rsx(file, table) : false;
    }
    bool savebestekas() override
    {
        ++saves_asked;
        return save_answer;
    }
    void frmmemo(const std::string& text, const std::string& caption, bool saving) override
    {
        memos.push_back(caption + (saving ? " (opslaan)" : "") + "\n" + text);
    }
    void sethoeveelheid(double old, double quantity) override
    {
        quantities.push_back(on_quantity ? on_quantity(old, quantity) : std::string());
    }
    tarnok::merge_readers& readers() override { return imports ? *imports : none; }

    // The registration forms and linked documents.
    void registratie_tonen() override { ++forms_inserted_shown; }
    void registratieregel_bewerken(const std::string& number) override
    {
        edited.push_back(number);
    }
    void formulier_tonen() override { ++forms_shown; }
    std::string kies_document(bool folder) override
    {
        document_choices.push_back(folder);
        return document_answer;
    }
    void bestektree_bijwerken() override { ++trees_rebuilt; }
    void bestek_openen(const std::string& path) override { opened_windows.push_back(path); }
    void starthelp(const std::string& path) override { desktop_opened.push_back(path); }
    std::string frmregistratiedocumenten(const std::vector<std::string>& names) override
    {
        offered = names;
        return picked;
    }
    std::string createguid() override { return "0f8fad5b-d9cb-469f-a165-70867728950e"; }
    std::string bestekdirectory() override { return document_folder; }
    printsurface::file_print_programs afdrukprogrammas() override { return print_programs; }
    std::optional<std::string> kies_printer() override
    {
        ++printers_asked;
        return printer_answer;
    }
    office::spreadsheet_app& rekenbladprogramma() override { return *spreadsheet; }
    printsurface::file_print_programs print_programs; // none installed unless a test says
    office::calc_spreadsheet_app no_calc{{}};
    office::spreadsheet_app* spreadsheet = &no_calc; // not installed unless a test says
    std::optional<std::string> printer_answer;
    int printers_asked = 0;
    std::vector<std::string> offered;
    std::string picked, document_folder;
    int forms_inserted_shown = 0, forms_shown = 0, trees_rebuilt = 0;
    std::vector<std::string> edited, opened_windows, desktop_opened;
    std::vector<bool> document_choices;
    std::string document_answer;

    std::string file_answer;
    std::vector<int> dialog_actions;
    // The RAW readers the window hands a notice's file and table to; none: refused.
    std::function<bool(const std::string&, const std::string&)> read_rsu, read_rsx;
    bool save_answer = false;
    int saves_asked = 0;
    std::vector<std::string> memos, quantities;
    std::function<std::string(double, double)> on_quantity;
    tarnok::merge_readers* imports = nullptr;
    tarnok::neutral_merge_readers none;

    std::string chosen, dialog_answer = "  ", provision_number;
    int provision_dialogs = 0, provisions_shown = 0;
    std::vector<std::string> titled;
    std::vector<int> carets;
    int choices = 0, resets = 0, shown = 0, new_lines = 0, refreshes = 0, dialogs = 0,
        vg_shown = 0;
};

class plan_fixture : public journal_fixture
{
public:
    using values = std::vector<xbase::value>;

    // A new bestek of the 2015 template that the new-document dialog offers.
    plan_fixture() : plan_fixture(new_bestek) {}
    // The document `made` makes at the working copy's path, as the window has it once
    // started (a client's notice read in, say); its settings read from it.
    explicit plan_fixture(const document_maker& made) : journal_fixture(SAMPLE_DATA_DIR, made)
    {
        namespace fs = std::filesystem;
        fs::create_directories(data);
        sample_tables(
            {"index", "plandir", "plandirh", "planopz", "planopzh", "planfreq", "planvers"});
        loc->Init();
        // A window opening an administered document brings its administration table along.
        if (fs::exists(host.temporary + "admi.bwk"))
            tarnok::testbestekadmi(session, host, *loc, settings);
        session.open(fs::path(SAMPLE_DATA_DIR) / "cat2015.dbf", "cat");
        session.select(host.alias);
        window_face.journal = journal.get();
        host.original = dir.filePath("weg.bst").toStdString();
        make_plans();
    }
    // That bestek made by "Nieuw bestek" and started, at `file`.
    static void new_bestek(const std::filesystem::path& file)
    {
        started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, file);
    }

    // `folder`: another data folder than the test's own (the sample one).
    void make_plans(bool direct_access = false, const std::filesystem::path& folder = {})
    {
        tarnok::document_settings s = settings;
        s.data_folder = folder.empty() ? data : folder;
        s.isdirectaccess = direct_access;
        plan = std::make_unique<tarnok::plans>(session, host, *loc, window_face, plan_face, s);
    }

    // Tables of the sample data folder copied into the test's own, over any there.
    void sample_tables(std::initializer_list<const char*> stems)
    {
        copy_shipped_tables(data, stems);
    }
    // A free table of the data folder with the rows given field by field.
    void make_table(const std::string& stem, const std::string& fields,
                    const std::vector<values>& rows, const std::filesystem::path& folder = {})
    {
        make_free_table((folder.empty() ? data : folder) / (stem + ".dbf"), fields, rows);
    }
    xbase::table& table() { return session.get(host.alias); }
    // The rows of a part in main order as "key/line/text", the text as the user reads it.
    std::vector<std::string> part(const char* code)
    {
        std::vector<std::string> out;
        xbase::table& t = table();
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == code)
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + "/" +
                              std::to_string(static_cast<int>(t.get("regelnr").as_number())) +
                              "/" + tarnok::document::row_plain_text(t));
        return out;
    }

    // A plan document or paragraph of `part` added as a double-click on the part adds it,
    // the number dialog given `typed` ("2.3.1"; for parts "48" and "68" "" is a new
    // document, "1" a paragraph of the current row's document), its text row typed over.
    void type_plan_paragraph(const std::string& part, const std::string& typed,
                             const std::string& words)
    {
        xbase::table& t = table();
        window_face.number = part == "48" || part == "68"
                                 ? tarnok::document_number(t, part, typed.empty(), typed)
                                 : tarnok::paragraph_number(typed);
        plan->insertparagraaf(part);
        ASSERT_EQ(text::rtrim(t.get("bestekdeel").as_string()), part) << typed << " not added";
        ASSERT_TRUE(retype_row(t, part + text::rtrim(t.get("indicatief").as_string()), words, 1))
            << typed;
    }
    struct typed_paragraph
    {
        std::string part, number, words;
    };
    // A document of its own with one item, `first` run on it, its plan documents then typed
    // as above; saved at `file` (".bst") or its table copied there (".dbf", as a data
    // folder's template).
    static void typed_document(const std::filesystem::path& file,
                               const std::vector<typed_paragraph>& paragraphs,
                               const std::function<void(plan_fixture&)>& first = {})
    {
        plan_fixture made;
        made.item("100010", "220199");
        if (first) first(made);
        for (const typed_paragraph& p : paragraphs)
            made.type_plan_paragraph(p.part, p.number, p.words);
        if (file.extension() == ".dbf")
            made.copy_table_to(file);
        else
            made.save_as(file);
    }
    // This document's table as the program writes it, its files copied to `file` (".dbf",
    // with its memo and any index beside it), as a data folder's own template holds one.
    void copy_table_to(const std::filesystem::path& file)
    {
        table().flush();
        const std::filesystem::path from = table().path();
        for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
            const std::filesystem::path side =
                std::string(ext) == ".dbf" ? from
                                           : std::filesystem::path(from).replace_extension(ext);
            if (std::filesystem::exists(side))
                std::filesystem::copy_file(side,
                                           std::filesystem::path(file).replace_extension(ext),
                                           std::filesystem::copy_options::overwrite_existing);
        }
    }
    // This document saved at `file` as the save packs it: its free rows purged, its working
    // set in a container.
    void save_as(const std::filesystem::path& file)
    {
        tarnok::document::purge_free_rows(table());
        table().flush();
        std::filesystem::path target = file;
        ASSERT_TRUE(tarnok::zipfll().inpakken(host.temporary, target.replace_extension().string(),
                                              false, file.extension().string()));
    }

    // An item as the explorer's drop of a catalogue code inserts it (the content object on
    // the catalogue of the document's year; a main code ending in 99 makes a free item with
    // its own text), or a heading of a number of up to four characters as the new-item
    // command adds it. Current afterwards: the item's first text row.
    void item(const std::string& number, const std::string& main)
    {
        if (text::len(text::rtrim(number)) <= 4) {
            ASSERT_TRUE(plan->addtussenhoofd(number)) << number;
        } else {
            ASSERT_TRUE(plan->insertbestekspost(number, main, "Tekst " + number)) << number;
        }
        xbase::table& t = session.select(host.alias);
        t.set_order("zp1");
        ASSERT_TRUE(tarnok::document::seek_row(t, "23" + text::padr(number, 6))) << number;
        while (!t.eof() && t.get("regelnr").as_number() == 0)
            t.skip(1);
    }
    // Hand-made: a heading's head and text row with a main code. No path of this program
    // gives a heading one: the RAW text reader and the new-heading command give 000000 (999999
    // in a calculation-only document), the RAW XML reader none.
    void coded_heading(const std::string& number, const std::string& main)
    {
        for (double line : {0.0, 1.0})
            add_row({{"bestekdeel", "23"},
                     {"indicatief", text::padr(number, 6) + "00"},
                     {"regelnr", line},
                     {"hoofdcode", main},
                     {"tekstrtf", "Tekst " + number}});
    }
    long add_row(const row& r)
    {
        xbase::table& t = table();
        t.append_blank();
        for (const auto& [field, v] : r)
            t.set(field, v);
        return t.recno();
    }

    // The first rows of the plan lines in main order, as "item:number" ("item" the
    // first six key characters).
    std::vector<std::string> plan_lines()
    {
        std::vector<std::string> out;
        xbase::table& t = table();
        xbase::position_guard keep(t);
        t.set_order("zp1");
        for (t.go_top(); !t.eof(); t.skip())
            if (tarnok::document::position_code(text::rtrim(t.get("indicatief").as_string())) ==
                    "KP" &&
                t.get("regelnr").as_number() == 1)
                out.push_back(text::rtrim(text::left(t.get("indicatief").as_string(), 6)) + ":" +
                              text::rtrim(t.get("hoofdcode").as_string()));
        return out;
    }
    // A field of the first row of plan line `number` under the item.
    std::string plan_field(const std::string& item, const std::string& number, const char* field)
    {
        const xbase::value v = plan_value(item, number, field);
        return v.kind() == xbase::value_kind::character ? v.as_string() : "<none>";
    }
    xbase::value plan_value(const std::string& item, const std::string& number, const char* field)
    {
        xbase::table& t = table();
        xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == item + "KP" &&
                text::rtrim(t.get("hoofdcode").as_string()) == number &&
                t.get("regelnr").as_number() == 1)
                return t.get(field);
        return {};
    }
    // `step` runs while a second process holds `file` open, as another user's program does.
    template <class run>
    static void while_held_elsewhere(const std::filesystem::path& file, run step)
    {
        xbase_test::child_process other([&](xbase_test::child_process& me) {
            auto held = xbase::table::open(file);
            me.step_done();
        });
        other.wait_for_child();
        step();
        other.tell_child();
    }
    // A table file with its memo and index files, byte for byte.
    static std::vector<std::string> table_files(const std::filesystem::path& file)
    {
        std::vector<std::string> out;
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            out.push_back(bytes(std::filesystem::path(file).replace_extension(ext)));
        return out;
    }
    static std::string bytes(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A document container at `file` packed by the container's writer from a working set
    // whose table is a text file: it unpacks, and its table cannot be opened.
    void text_container(const std::filesystem::path& file)
    {
        const std::filesystem::path stem =
            std::filesystem::path(dir.path().toStdString()) / "werkset" / "_tekst";
        std::filesystem::create_directories(stem.parent_path());
        std::ofstream(std::filesystem::path(stem).concat(".bst")) << "Geen tabel, maar tekst.\n";
        std::filesystem::path target = file;
        ASSERT_TRUE(tarnok::zipfll().inpakken(stem.string(), target.replace_extension().string(),
                                              false, file.extension().string()));
        ASSERT_TRUE(std::filesystem::exists(file));
    }
    // The program's temp folder under the test's own cache folder for the scope.
    struct own_temp_folder
    {
        explicit own_temp_folder(const std::filesystem::path& cache)
        {
            ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        }
        ~own_temp_folder() { ::unsetenv("XDG_CACHE_HOME"); }
        own_temp_folder(const own_temp_folder&) = delete;
        own_temp_folder& operator=(const own_temp_folder&) = delete;
    };
    // The names in the program's temp folder, which follows the test's own cache folder.
    static std::vector<std::string> temp_listing()
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(files::temp_folder()))
            out.push_back(e.path().lexically_relative(files::temp_folder()).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    const std::filesystem::path data = std::filesystem::path(dir.path().toStdString()) / "data";
    recording_content_window window_face{*journal};
    recording_plan_window plan_face;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
    std::unique_ptr<tarnok::plans> plan;
};

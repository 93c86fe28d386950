#include "properties_choice.h"
#include "window_fixture.h"

#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/file_formats.h"
#include "document/forms/frmnewbestek.h"
#include "document/locals.h"
#include "document/lock_file.h"
#include "document/row_plain_text.h"
#include "document/save_document.h"
#include "grid/lineaal.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace window_test;
using tarnok::form_argument;

class frmbestek_test : public window_fixture
{
};

// Closes the next modal dialog as the user's Cancel would, once it shows.
void cancel_next_dialog()
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            d->reject();
            poll->deleteLater();
        }
    });
    poll->start(20);
}

TEST_F(frmbestek_test, doform_opens_a_container_with_an_administration_and_the_close_removes_it)
{
    const fs::path doc = make_document("werk");
    app_->doform("bestek1", {doc.string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    const std::string work = w->temporyfilename();

    // The working copy with its companion, the window's name and the lock naming it.
    EXPECT_TRUE(fs::exists(work + ".bst"));
    EXPECT_TRUE(fs::exists(work + "admi.bwk"));
    EXPECT_EQ(w->name(), text::upper(fs::path(work).filename().string()));
    EXPECT_EQ(w->objectName().toStdString(), w->name());
    EXPECT_EQ(app_->activebestek, w->name());
    const auto lock = tarnok::read_lock(doc);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->machine, QSysInfo::machineHostName().toStdString());
    EXPECT_EQ(lock->username, "ABCjan");
    EXPECT_EQ(text::upper(lock->tempfile), w->name());
    ASSERT_GE(app_->arecent->length(), 1u);
    EXPECT_EQ(text::lower(app_->arecent->arecent()[0].path), text::lower(doc.string()));

    // The state the start leaves: caption, flags, properties, row pointer, grid members.
    EXPECT_EQ(w->windowTitle().toStdString().rfind("werk.bst", 0), 0u)
        << w->windowTitle().toStdString();
    EXPECT_FALSE(w->ischanged());
    EXPECT_TRUE(w->property("locals").toBool());
    EXPECT_EQ(w->property("s_versie").toInt(), 2015);
    EXPECT_EQ(w->property("module").toString(), "BSTK");
    EXPECT_EQ(w->property("originalfilename").toString().toStdString(), doc.string());
    xbase::table& t = app_->session().select(w->name());
    EXPECT_GE(text::alltrim(t.get("bestekdeel").as_string()), "05");
    EXPECT_TRUE(t.has_tag("zp1"));
    ASSERT_NE(w->grid_sheet(), nullptr);
    EXPECT_NE(w->grid_rtfedit(), nullptr);
    EXPECT_NE(w->grid().view(), nullptr);
    EXPECT_GT(w->grid_sheet()->ypixeltorow, 0);
    EXPECT_TRUE(prompts_.questions.empty());

    // The close of an unchanged document asks nothing and leaves nothing behind.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_FALSE(app_->session().used(fs::path(work).filename().string()));
    EXPECT_FALSE(fs::exists(tarnok::lock_path(doc)));
    EXPECT_TRUE(temp_files().empty()) << temp_files().front();
    EXPECT_TRUE(app_->activebestek.empty());
}

TEST_F(frmbestek_test, the_exchange_files_are_entered_for_open_and_save_as)
{
    for (const char* name : {"imp_rsu", "exp_rsu", "imp_rsx", "exp_rsx", "exp_rsx2015"})
        EXPECT_NE(tarnok::find_format(name), nullptr) << name;
}

TEST_F(frmbestek_test, a_changed_document_asks_on_close_and_cancel_keeps_it_open)
{
    const fs::path doc = make_document("wijzig");
    app_->doform("bestek1", {doc.string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    // An item inserted from the catalogue, as the new-item command inserts it.
    ASSERT_NE(w->content(), nullptr);
    dynamic_cast<tarnok::bestek_content&>(*w->content()).insertbestekspost("010010", "711020", {});
    w->set_ischanged(true);

    prompts_.answer(ui::button::cancel);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text, "Wilt u de wijzigingen in wijzig opslaan?");
    EXPECT_EQ(prompts_.questions[0].title, "Opslaan");
    EXPECT_EQ(active(), w);
    EXPECT_TRUE(fs::exists(tarnok::lock_path(doc)));

    // Yes saves in place; the reopened document holds the change.
    prompts_.answer(ui::button::yes);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(fs::exists(tarnok::lock_path(doc)));
    app_->doform("bestek1", {doc.string()});
    w = active();
    ASSERT_NE(w, nullptr);
    xbase::table& again = app_->session().select(w->name());
    std::vector<double> found;
    for (long n = 1; n <= again.reccount(); ++n) {
        again.go(n);
        if (!again.deleted() && text::alltrim(again.get("bestekdeel").as_string()) == "23" &&
            text::alltrim(again.get("indicatief").as_string()) == "01001000")
            found.push_back(again.get("regelnr").as_number());
    }
    EXPECT_EQ(found, (std::vector<double>{0, 1})) << "the item's head and text rows";
    EXPECT_FALSE(w->ischanged());
}

// The start switches to the module the document was stored in, as a switch by hand does
// (the administration's ruler label), without a repaint of its own.
TEST_F(frmbestek_test, the_start_switches_to_the_stored_module)
{
    for (const std::string module : {"ADMI", "BSTK"}) {
        SCOPED_TRACE(module);
        // The sample switched into the module and saved, as the program stores it. Not
        // "…admi": a member stem ending so is the administration companion.
        const fs::path doc = docs_ / ("modus" + module.substr(0, 1) + ".bst");
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("Voorbeeldbestek") + ext),
                          fs::path(doc).replace_extension(ext));
        {
            app_->doform("bestek1", {doc.string()});
            tarnok::frmbestek* w = active();
            ASSERT_NE(w, nullptr);
            prompts_.answer(ui::button::yes); // the tender prices taken over
            w->mychangefoldmode(module);
            ASSERT_EQ(w->window_locals().fold_mode, module);
            ASSERT_TRUE(tarnok::savebestek(*w));
            ASSERT_TRUE(w->close());
            QApplication::processEvents();
        }
        app_->doform("bestek1", {doc.string()});
        tarnok::frmbestek* w = active();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->window_locals().fold_mode, module);
        ASSERT_NE(w->sheetlineaal(), nullptr);
        EXPECT_EQ(!w->sheetlineaal()->lblAdmi->isHidden(), module == "ADMI");
        w->set_ischanged(false);
        EXPECT_TRUE(w->close());
    }
}

// The start's requests and refusals: what each argument makes, and that a refusal leaves
// no window, no working files and no lock of its own.
TEST_F(frmbestek_test, requests_and_refusals_of_the_start)
{
    const fs::path doc = make_document("geval");
    const fs::path templ = docs_ / "sjabloon.zpd";
    fs::copy_file(doc, templ);
    struct start_case
    {
        const char* why;
        std::vector<form_argument> args;
        std::function<void()> answers;
        bool opens;
        std::string caption; // the beginning of the caption of an opened window
        std::string message; // the beginning of a refusal's message
    };
    const start_case cases[] = {
        {"the open dialog, cancelled",
         {std::string("open")},
         [&] { prompts_.answer_file(std::nullopt); },
         false,
         "",
         ""},
        {"no argument is the open dialog",
         {},
         [&] { prompts_.answer_file(ui::file_choice{doc.string()}); },
         true,
         "geval.bst",
         ""},
        {"open database lists the store's documents, and the list is cancelled",
         {std::string("open database noord")},
         [] { cancel_next_dialog(); },
         false,
         "",
         ""},
        {"open with more is a path",
         {std::string("open geval")},
         [&] { prompts_.answer(ui::button::ok); },
         false,
         "",
         ""},
        {"a missing file",
         {(docs_ / "weg.bst").string()},
         [&] { prompts_.answer(ui::button::ok); },
         false,
         "",
         ""},
        {"a template from the file manager is a new document",
         {templ.string(), true},
         [] {},
         true,
         "NIEUW: ",
         ""},
        {"the template itself without the flag",
         {templ.string()},
         [] {},
         true,
         "sjabloon.zpd",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        prompts_.questions.clear();
        c.answers();
        const std::size_t before = app_->forms.size();
        app_->doform("bestek1", c.args);
        tarnok::frmbestek* w = active();
        if (!c.opens) {
            EXPECT_EQ(w, nullptr);
            EXPECT_TRUE(temp_files().empty()) << temp_files().front();
            EXPECT_FALSE(fs::exists(tarnok::lock_path(doc)));
            EXPECT_LE(app_->forms.size(), before + 1);
            if (!c.message.empty()) {
                ASSERT_FALSE(prompts_.questions.empty());
                EXPECT_NE(prompts_.questions.back().text.find(c.message), std::string::npos)
                    << prompts_.questions.back().text;
            }
            continue;
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle().toStdString().rfind(c.caption, 0), 0u)
            << w->windowTitle().toStdString();
        xbase::table& t = app_->session().select(w->name());
        EXPECT_GE(text::alltrim(t.get("bestekdeel").as_string()), "05");
        EXPECT_FALSE(w->ischanged());
        w->set_ischanged(false);
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(temp_files().empty()) << temp_files().front();
    }
}

} // namespace

namespace {

// A document of catalogue 2005 in the layout of the previous program generation: no
// rich-text column, deficodes two characters wide (three in a calculation-only one), a
// type record and the free part. Laid by hand: the program writes no document of that
// layout.
fs::path make_old_document(const fs::path& docs, std::uint8_t content_width = 2)
{
    std::vector<xbase::field_def> fields;
    for (auto f : tarnok::document::document_fields()) {
        if (f.name == "defi_inh") f.width = content_width;
        if (f.name != "tekstrtf" && f.name != "niet" && f.name != "maxvrij") fields.push_back(f);
    }
    const fs::path file = docs / "oud.bst";
    tarnok::document::create_document_table(file, fields);
    auto t = xbase::table::open(file);
    const std::pair<const char*, const char*> rows[] = {{"00", "10"}, {"05", ""}};
    for (const auto& [part, code] : rows) {
        t->append_blank();
        t->set("bestekdeel", xbase::value(std::string(part)));
        t->set("indicatief", xbase::value(std::string(code)));
        t->set("eenheid", xbase::value(std::string(*code ? "2005" : "")));
        t->set("regelnr", xbase::value(*code ? 0.0 : 1.0));
    }
    return file;
}

TEST_F(frmbestek_test, a_document_of_an_old_catalogue_asks_first_and_no_leaves_nothing)
{
    const fs::path doc = make_old_document(docs_);
    prompts_.answer(ui::button::no);
    app_->doform("bestek1", {doc.string()});
    EXPECT_EQ(active(), nullptr);
    ASSERT_FALSE(prompts_.questions.empty());
    const auto& asked = prompts_.questions.back();
    EXPECT_EQ(asked.text.rfind("Dit bestek is gemaakt met RAW-catalogus 2008 of eerder.", 0), 0u)
        << asked.text;
    EXPECT_EQ(asked.title, "Bestek openen");
    EXPECT_EQ(asked.code, 36);
    EXPECT_FALSE(fs::exists(tarnok::lock_path(doc)));
    EXPECT_TRUE(temp_files().empty()) << temp_files().front();
    EXPECT_TRUE(app_->activebestek.empty());

    prompts_.questions.clear();
    prompts_.answer(ui::button::yes);
    app_->doform("bestek1", {doc.string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->uitversie7());
    EXPECT_EQ(w->property("s_versie").toInt(), 2005);
    EXPECT_TRUE(fs::exists(tarnok::lock_path(doc)));
}

// An old calculation-only document of 2005 takes an item's head and first text line from
// the catalogue; the line's fill-in is no fill-in of the calculation: its braces become
// blanks, and its text reaches the rich text whole.
TEST_F(frmbestek_test, an_old_calculation_only_document_takes_an_item_without_its_fill_in)
{
    const fs::path doc = make_old_document(docs_, 3);
    app_->doform("bestek1", {doc.string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->window_locals().s_versie, 2005);
    auto* content = dynamic_cast<tarnok::bestek_content*>(w->content());
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(content->insertbestekspost("220010", "711010", {}));
    xbase::table& t = app_->session().select(w->name());
    std::vector<std::string> lines;
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (!t.deleted() && text::rtrim(t.get("indicatief").as_string()) == "22001000")
            lines.push_back(tarnok::document::row_plain_text(t));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Ontgraven van proefgrond",
                         "{Ontgraven van grond in den droge, volgens tekening  ..... ."}));
}

} // namespace

namespace {

// Chooses the template `name` of the page shown in the template dialog (the first one when
// no name is given; on the page `page` when one is given) as the user clicks it, once the
// dialog shows.
void choose_template(const QString& name = {}, const QString& page = {})
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, page] {
        auto* d = qobject_cast<tarnok::frmnewbestek*>(QApplication::activeModalWidget());
        if (!d) return;
        if (!page.isEmpty() && d->tabs()->tabText(d->tabs()->currentIndex()) != page) {
            for (int i = 0; i < d->tabs()->count(); ++i)
                if (d->tabs()->tabText(i) == page) d->tabs()->setCurrentIndex(i);
            return;
        }
        QTreeWidget* list = d->list();
        if (list->topLevelItemCount() == 0) return;
        if (!name.isEmpty()) {
            const auto found = list->findItems(name, Qt::MatchExactly);
            if (found.isEmpty()) {
                // A template the page does not list starts no window.
                d->reject();
                poll->deleteLater();
                return;
            }
            list->setCurrentItem(found.front());
        }
        d->ok_button()->click();
        poll->deleteLater();
    });
    poll->start(20);
}

// The tender form's text of part `part`, key `key`, line `line` of the window's table.
std::string form_line(tarnok::frmbestek& w, xbase::session& s, const std::string& part,
                      const std::string& key, double line)
{
    xbase::table& t = s.get(w.name());
    const xbase::position_guard keep(t);
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
            text::alltrim(t.get("indicatief").as_string()) == key &&
            t.get("regelnr").as_number() == line)
            return text::rtrim(t.get("tekstrtf").as_string());
    return "(missing)";
}

TEST_F(frmbestek_test, new_through_the_template_dialog_takes_the_text_column_width)
{
    choose_template();
    app_->doform("bestek1", {std::string("new")});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString().rfind("NIEUW: ", 0), 0u)
        << w->windowTitle().toStdString();
    const tarnok::locals& l = w->window_locals();
    ASSERT_NE(w->grid_sheet(), nullptr);
    const long width = std::lround(l.breedtetekstkolom * w->grid_sheet()->pixelspercm);
    EXPECT_GT(width, 0);
    const std::string entry = "|posttekst=" + std::to_string(width);
    EXPECT_EQ(l.kolommenbstkbreedte.size() >= entry.size()
                  ? l.kolommenbstkbreedte.substr(l.kolommenbstkbreedte.size() - entry.size())
                  : l.kolommenbstkbreedte,
              entry);
    // The width the template held is replaced, not kept beside the new one.
    EXPECT_EQ(l.kolommenbstkbreedte.find("posttekst="),
              l.kolommenbstkbreedte.size() - entry.size() + 1);
    EXPECT_TRUE(l.neembreedtetekstkolom);
    EXPECT_FALSE(w->ischanged());
    w->set_ischanged(false);
    EXPECT_TRUE(w->close());

    // Cancelled, the dialog starts no window.
    cancel_next_dialog();
    app_->doform("bestek1", {std::string("new")});
    EXPECT_EQ(active(), nullptr);
    EXPECT_TRUE(temp_files().empty()) << temp_files().front();
}

// The templates of the new-document dialog that keep their tender form (the page "RAW 2010"
// lists only a sub-order, which holds none): the tenderers typed in the new document's
// properties reach that form's fields on OK.
TEST_F(frmbestek_test, tenderers_typed_in_a_new_documents_properties_fill_its_tender_form)
{
    struct template_case
    {
        const char* why;
        QString name;
    };
    const template_case cases[] = {
        {"the bestek", "2015 bestek"},
        {"the schedule of extra and less work", "2015 staat van meer- en minderwerk"},
    };
    for (const template_case& c : cases) {
        SCOPED_TRACE(c.why);
        choose_template(c.name);
        app_->doform("bestek1", {std::string("new")});
        tarnok::frmbestek* w = active();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(form_line(*w, app_->session(), "39", "03", 1),
                  "Naam van de inschrijver: {.....}")
            << "the template's form, unfilled";
        bool typed = false;
        type_tenderers_in_properties({{"Bouw BV", "Gouda"}, {"Wegen NV", "Delft"}}, typed);
        w->eigenschappen();
        ASSERT_TRUE(typed);
        EXPECT_EQ(form_line(*w, app_->session(), "39", "03", 1),
                  "Naam van de inschrijver: {Bouw BV}");
        EXPECT_EQ(form_line(*w, app_->session(), "39", "03", 2), "Gevestigd te: {Gouda}");
        EXPECT_EQ(form_line(*w, app_->session(), "39", "04", 1),
                  "Naam van de tweede inschrijver: {Wegen NV}");
        EXPECT_EQ(form_line(*w, app_->session(), "39", "04", 2), "Gevestigd te: {Delft}");
        EXPECT_EQ(form_line(*w, app_->session(), "39", "05", 1),
                  "Naam van de derde inschrijver: {.....}");
        w->set_ischanged(false);
        EXPECT_TRUE(w->close());
    }
}

// A new sub-order from the page "RAW 2010" drops nothing on its way to asking for its
// framework agreement: its template holds none of the parts a sub-order has no place for.
TEST_F(frmbestek_test, a_new_sub_order_from_its_template_drops_nothing)
{
    prompts_.answer(ui::button::cancel);
    choose_template("2010 deelopdracht", "RAW 2010");
    app_->doform("bestek1", {std::string("new")});
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions.front().text.rfind("Een deelopdracht hoort bij", 0), 0u)
        << prompts_.questions.front().text;
    EXPECT_EQ(active(), nullptr);
}

TEST_F(frmbestek_test, the_general_bestek_file_opens_read_only_beside_the_data_tables)
{
    struct general_case
    {
        const char* why;
        std::string stem;
        bool read_only;
    };
    const general_case cases[] = {
        {"the newest general bestek file", "abb-2010-12", true},
        {"a document of its own beside it", "werk", false},
    };
    make_document("abb-2010-12");
    make_document("werk");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        app_->doform("bestek1", {(docs_ / (c.stem + ".bst")).string()});
        tarnok::frmbestek* w = active();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->property("isReadOnly").isValid(), c.read_only);
        if (c.read_only) {
            EXPECT_EQ(w->property("isReadOnly").toInt(), 1);
        }
        EXPECT_EQ(w->window_locals().isreadonly, c.read_only);
        // The work kinds of the data folder are open beside the document.
        EXPECT_TRUE(app_->session().used("werksrt"));
        EXPECT_TRUE(app_->global->iswerksrt);
        EXPECT_EQ(app_->session().selected_alias(), w->name());
        w->set_ischanged(false);
        EXPECT_TRUE(w->close());
    }
}

// The installation's licence number with the standards body ("[registratie] crowlicentienr")
// is the one a new document carries; without it, "****".
TEST_F(frmbestek_test, a_new_document_carries_the_installations_licence_number)
{
    for (const auto& [ini, number] :
         {std::pair{"", "****"}, std::pair{"[registratie]\ncrowlicentienr=4711\n", "4711"}}) {
        SCOPED_TRACE(number);
        start_with_settings({.ini = ini});
        choose_template();
        app_->doform("bestek1", {std::string("new")});
        tarnok::frmbestek* w = active();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->window_locals().crownrvanbestek, number);
        w->set_ischanged(false);
        EXPECT_TRUE(w->close());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A new document has no file to open in place: with direct access on it starts from a working
// copy all the same, exclusively, and its close leaves nothing behind.
TEST_F(frmbestek_test, direct_access_starts_a_new_document_from_a_working_copy)
{
    start_with_settings({.ini = "[module]\ndirectaccess=1\n"});
    choose_template();
    app_->doform("bestek1", {std::string("new")});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr) << "the new document started";
    EXPECT_EQ(w->windowTitle().toStdString().rfind("NIEUW: ", 0), 0u);
    xbase::table& t = app_->session().get(w->name());
    EXPECT_EQ(t.mode(), xbase::open_mode::exclusive);
    EXPECT_EQ(fs::weakly_canonical(t.path().parent_path()), fs::weakly_canonical(temp_));
    w->set_ischanged(false);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(temp_files().empty()) << temp_files().front();
}

TEST_F(frmbestek_test, direct_access_opens_the_document_itself_shared)
{
    start_with_settings({.ini = "[module]\ndirectaccess=1\n"});
    make_document("Weg-Noord 2");
    const fs::path doc = as_direct_table("Weg-Noord 2");
    app_->doform("bestek1", {doc.string()});
    tarnok::frmbestek* w = active();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->name(), "_WEGNOORD2");
    xbase::table& t = app_->session().get(w->name());
    EXPECT_EQ(t.mode(), xbase::open_mode::shared);
    EXPECT_EQ(fs::weakly_canonical(t.path()), fs::weakly_canonical(doc));
    EXPECT_TRUE(temp_files().empty()) << temp_files().front();
    w->set_ischanged(false);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(fs::exists(doc));
}

} // namespace

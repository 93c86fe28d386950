// The explorer window's info pane: which entry it shows and the "Extra info" page.

#include "app/commands/dispatch_document.h"
#include "app/settings/rawglobals.h"
#include "document/document_host.h"
#include "document/master_data.h"
#include "explorer/catalogus.h"
#include "explorer/info_views.h"
#include "explorer/lstzoeken.h"
#include "explorer/olelist.h"
#include "explorer/oletree2.h"
#include "explorer/tree_fields.h"
#include "explorer/treeimageskelm.h"
#include "platform/commandbar/command_bars.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QFont>
#include <QImageReader>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>

namespace tarnok {

using treeview::node;

namespace {

// Both sources identify an entry by level, set and number, so they share one key layout in
// `info_key` and one view in `zetinfo`.
bool element_code(const std::string& code)
{
    return code == "ELEMENTEN" || code == "PAKK";
}

// A prefix test: any code that begins with BESTEK counts, whatever follows it.
bool document_code(const std::string& code)
{
    return code.rfind("BESTEK", 0) == 0;
}

// Every key in part 80 collapses to "80", so its entries share one info list: "8012" gives "80",
// while "2101" stays whole.
std::string document_key(std::string k)
{
    if (k.rfind("80", 0) == 0) return "80";
    return k;
}

// The key of a search result of a document: parts 10, 11 and 21 by paragraph, part 30
// by the zeros of its code.
std::string shortened_result(const std::string& k)
{
    const std::string part = text::left(k, 2);
    if (part == "10" || part == "11" || part == "21") return text::left(k, 4);
    if (part == "30") {
        // Positions count from 1, and the shorter cut is tried first: "30120000" gives "3012",
        // "30123400" gives "301234" and "30123456" stays whole. In the other order "30120000"
        // would stop at "301200".
        if (text::substr(k, 5, 2) == "00") return text::left(k, 4);
        if (text::substr(k, 7, 2) == "00") return text::left(k, 6);
    }
    return k;
}

// The three values that `zoekelement` looks an element up by; `extra_info` fills them from a
// search result's columns or from a tree node.
struct element_ref
{
    double set = 0;
    std::string level, number;
};

} // namespace

void catalogus::make_info()
{
    info_ = new olelist(&env_.globals, splitter_);
    info_->setObjectName("lvInfo");
    info_->set_images(images_.get());
    info_->drag_cursor = images_->drag_cursor();
    info_->set_headers_visible(false);
    info_->setSelectionBehavior(QAbstractItemView::SelectRows);
    info_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    splitter_->addWidget(info_);
    const int whole = 1000;
    // `verkennersplit` is the first widget's share in percent; `setSizes` scales the numbers to
    // the room there is, so 60 gives 600 against 400.
    const int first = static_cast<int>(whole * env_.globals.verkennersplit / 100);
    splitter_->setSizes({first, whole - first});
    // Handle 1 belongs to the second widget, so it can be asked for only after `addWidget`. The
    // window filters its events itself.
    splitter_->handle(1)->installEventFilter(this);
}

void catalogus::remove_info_page()
{
    while (pages_->count() > 2) {
        // The first two pages stay. `removeWidget` leaves the page alive, hence the `deleteLater`,
        // and later pages move down to index 2, which is why the index does not change in the
        // loop.
        QWidget* page = pages_->widget(2);
        pages_->removeWidget(page);
        page->deleteLater();
    }
    if (commandbar::toolbar* tabs = bars_->find_toolbar("ToolbarTab"))
        if (auto* b = tabs->find("mnuInfo")) b->set_visible(false);
}

// Settles whether the pane is visible for the current source, but does not fill it; that takes a
// call of `zetinfo` afterwards.
void catalogus::initinfo()
{
    const std::string code = source_code();
    rawglobals& g = env_.globals;
    // Without a pane the flag is turned off, and the two risk sources turn it on and create the
    // pane if needed. From here on a true flag therefore means that `info_` exists, which the
    // unchecked use below relies on.
    if (!info_) g.verkennerlistview = false;
    if (code == "VGPLAN" || code == "VGABOMA") {
        g.verkennerlistview = true;
        if (!info_) make_info();
    }
    if (g.verkennerlistview) {
        info_->set_headers_visible(false);
        // These are the codes that `zetinfo` has a view for, so the two lists have to change
        // together.
        const bool served = code == "CAT" || code == "VGPLAN" || code == "VGABOMA" ||
                            element_code(code) || document_code(code);
        info_->setVisible(!tree_->isHidden() && served && !deficode_mode());
    } else if (info_ && info_->isVisible()) {
        info_->hide();
    }
    // Forgets which entry was filled last, so the next `zetinfo` fills the list even for the same
    // key.
    infopost = "xx";
    remove_info_page();
}

void catalogus::follow_settings()
{
    const rawglobals& g = env_.globals;
    // The flag is touched only when it differs from the setting, which spares a shown window a
    // needless hide and show.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != g.verkennerontop) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, g.verkennerontop);
        // A changed flag hides a shown window.
        if (shown) show();
    }
    // An empty font name falls back to Tahoma, and a size of zero or less to 8.
    tree_->setFont(QFont(QString::fromStdString(g.verkennerfontname.empty() ? std::string("Tahoma")
                                                                            : g.verkennerfontname),
                         static_cast<int>(g.verkennerfontsize > 0 ? g.verkennerfontsize : 8)));
    // The order matters: `initinfo` clears the remembered key, without which `zetinfo` would
    // return early for the unchanged node.
    initinfo();
    zetinfo(nullptr);
}

// Drops the drag and selection state that belongs to the entry shown before; the rows themselves
// are cleared by the caller.
void catalogus::resetinfo()
{
    if (!info_) return;
    info_->slepen = false;
    info_->selecteereen = false;
    info_->drag_tag.clear();
    info_->currentalias = tree_->currentalias;
}

// Builds the text that names the entry to show. `zetinfo` compares it with the last one and passes
// it to the views, so its layout is an agreement between the two methods.
std::string catalogus::info_key(node* n, bool search_page)
{
    const std::string code = source_code();
    if (search_page) {
        // Level, then the set padded to six positions, then the number: level "01", set 12 and
        // number "A5" give "01    12A5". The level has to be two characters wide for `zetinfo` to
        // find the rest.
        if (element_code(code))
            return text::alltrim(results_->column(5)) +
                   text::str(text::val(results_->column(4)), 6) + results_->column(3);
        // The asterisk sets a result's key apart from the plain key that a tree node gives.
        if (code == "VGPLAN" || code == "VGABOMA") return results_->column(1) + "*";
        if (document_code(code))
            return document_key(shortened_result(text::rtrim(results_->column(3))));
        return results_->column(3);
    }
    // A node's tag already starts with the set in six positions, so putting the level before it
    // gives the same layout as for a search result.
    if (element_code(code)) return tree_->getparentnivo(n) + oletree2::tag(n);
    const std::string key = oletree2::key(n);
    if (code == "CAT") {
        std::string k = text::strtran(key, "_", "");
        // Tested before the cut: "_21011099" gives an empty key, while "_21011012" gives "210110",
        // the same list as its neighbours under that code.
        if (text::right(k, 2) == "99") return {};
        return text::left(k, 6);
    }
    if (document_code(code)) return document_key(text::alltrim(text::strtran(key, "_", "")));
    return key;
}

// A given node is shown whichever page is in front. With null the entry is the current result on
// the search page, or else the tree's selected node; with no node selected the pane stays as it
// is.
void catalogus::zetinfo(node* n)
{
    if (deficode_mode()) return;
    const std::string code = source_code();
    const bool search_page = !n && active_page() == 2;
    node* target = n ? n : (search_page ? nullptr : tree_->selected());
    if (!search_page && !target) return;
    rawglobals& g = env_.globals;
    if (info_ && g.verkennerlistview) {
        // An empty result list has no current row to build a key from, so the pane is emptied
        // before `info_key` is reached.
        if (search_page && results_->count() == 0) {
            info_->clear_rows();
            info_->clear_columns();
            return;
        }
        const std::string key = info_key(target, search_page);
        // The same entry keeps its rows, and with them whatever is marked or selected there.
        if (key == infopost) return;
        infopost = key;
        resetinfo();
        info_->clear_rows();
        info_->clear_columns();
        const info_env env{env_.session, g, env_.data, env_.data_folder};
        if (code == "CAT") {
            g.deficodesgeselecteerd = "XX";
            info_->currentalias = tree_->currentalias;
            catalogue_view(*info_, env, key);
        } else if (element_code(code)) {
            g.verkennerselect.clear();
            info_->currentalias = tree_->currentalias;
            // Takes the key apart again: "01    12A5" gives set 12 from positions 3 to 8, level
            // "01" and number "A5" from position 9.
            element_view(*info_, env, text::val(text::substr(key, 3, 6)), text::left(key, 2),
                         text::rtrim(text::substr(key, 9)));
        } else if (code == "VGPLAN" || code == "VGABOMA") {
            risk_view(*info_, env, code, key);
        } else if (document_code(code)) {
            g.tarievennietgeselecteerd.clear();
            // `oform` becomes null when its window is destroyed, and `calc` then stays false. A
            // `dispatch_document` knows its own mode; another window is asked for its "module"
            // property, which reads as empty when it is not set.
            QWidget* document = oform ? oform.data() : nullptr;
            bool calc = false;
            if (auto* d = dynamic_cast<dispatch_document*>(document))
                calc = d->locals().fold_mode == "CALC";
            else if (document)
                calc = document->property("module").toString() == "CALC";
            document_view(*info_, env, tree_->currentalias, key, calc);
            info_->currentalias = tree_->currentalias;
        }
        info_->on_resize();
        // ELEMENTEN keeps what its view left in these globals; the other sources, PAKK included,
        // end with all three reset.
        if (code != "ELEMENTEN") {
            g.deficodesgeselecteerd = "XX";
            g.verkennerselect.clear();
            g.tarievennietgeselecteerd.clear();
        }
    }
    // Stands outside the pane's block, so the extra page also follows the element while the pane
    // is switched off.
    if (code == "ELEMENTEN") extra_info(target);
    if (info_) info_->setFont(QFont("Tahoma", static_cast<int>(g.verkennerfontsize)));
}

void catalogus::extra_info(node* n)
{
    const bool search_page = !n && active_page() == 2;
    element_ref e;
    if (search_page) {
        if (results_->count() == 0) return;
        e = {text::val(results_->column(4)), text::alltrim(results_->column(5)),
             results_->column(3)};
    } else {
        if (!n) return;
        const std::string tag = oletree2::tag(n);
        // The tag holds the set in its first six positions and the number after them: "    12A5"
        // is set 12, number "A5".
        e = {text::val(text::left(tag, 6)), tree_->getparentnivo(n),
             text::rtrim(text::substr(tag, 7))};
    }
    // The fields below are read from the record that `zoekelement` moves to; the guard puts `tari`
    // back on its old record at each return.
    xbase::position_guard keep(env_.session, {"tari"});
    if (!env_.data.zoekelement(e.set, e.level, e.number, false)) return;
    const xbase::table& tari = env_.session.get("tari");
    const std::string uitleg = text::rtrim(tree_fields::field(tari, "uitleg"));
    const std::string fotopad = text::alltrim(tree_fields::field(tari, "fotopad"));
    // A path from data: only a readable picture under the data folder is shown.
    QImage picture;
    if (!fotopad.empty()) {
        const std::filesystem::path p = files::from_windows(fotopad, env_.data_folder);
        // A missing file, a folder or an unreadable image leaves `picture` null, which counts as
        // having no picture.
        if (std::filesystem::is_regular_file(p))
            picture = QImageReader(QString::fromStdString(p.string())).read();
    }
    if (uitleg.empty() && picture.isNull()) {
        remove_info_page();
        return;
    }
    // After this call the page has to be at index 2 with children named `edtUitleg` and `imgFoto`,
    // since they are used directly below.
    maakpginfo();
    QWidget* page = pages_->widget(2);
    auto* edit = page->findChild<QTextEdit*>("edtUitleg");
    auto* foto = page->findChild<QLabel*>("imgFoto");
    edit->clear();
    foto->clear();
    foto->hide();
    edit->setTextColor(Qt::black);
    if (!uitleg.empty()) {
        // The colour comes before the text because `setPlainText` writes in the current character
        // format.
        edit->setTextColor(QColor(0, 0, 255));
        edit->setPlainText(QString::fromStdString(uitleg));
    }
    if (!picture.isNull()) {
        foto->setPixmap(QPixmap::fromImage(picture));
        foto->show();
    }
    // With neither text nor picture the method has already returned, so the edit shows exactly
    // when there is text, and a picture alone gets the whole page.
    edit->setVisible(!uitleg.empty() || picture.isNull());
}

} // namespace tarnok

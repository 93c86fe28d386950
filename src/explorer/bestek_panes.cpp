/*
 * Builds the two panes beside a document, the contents tree and the search pane, and carries out
 * the searches. The button, Return and one choice of field all lead to the search_requested
 * signal, on which _panezoeken::search() reads the fields and has a scan walk the window's table
 * and fill the result tree. Every node found carries its record number as tag. bestekstructuurkelm
 * finds the widgets by their object names, so those names must match on both sides, and starts a
 * search from code by filling in the fields and clicking the button.
 */
#include "explorer/bestek_panes.h"

#include "explorer/bestektree.h"
#include "explorer/bestektree_host.h"
#include "explorer/row_text.h"
#include "explorer/search_match.h"
#include "explorer/tree_fields.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace tarnok {

using tree_fields::begins_with;
using tree_fields::field;
using treeview::node;

namespace {

// The default place. search() and zoekopslagelementen() use the same wording as a literal, so a
// change here has to be made there too.
const QString part_of_field = QStringLiteral("Gedeelte van het veld");

// Counts from 1: chars("212010CC", 7, 2) is "CC".
std::string chars(std::string_view s, long from, long count)
{
    return text::substr(s, from, count);
}

int number(std::string_view s)
{
    return static_cast<int>(text::val(s));
}

// Writes a number with a decimal comma and no thousands points: 12.5 with one decimal gives
// "12,5".
std::string comma(double value, int decimals)
{
    return text::strtran(text::alltrim(text::str(value, 20, decimals)), ".", ",");
}

std::string one_line(const std::string& s)
{
    return row_text::no_line_ends(s);
}

// Keeps the widget filling the item's body.
void fill_body(navpane::pane_item* item, QWidget* w)
{
    // The filter is a child of the widget it sizes, so it goes when the widget goes, and Qt then
    // drops it from the body. It returns false so that the body still handles its own events.
    struct filler : QObject
    {
        QWidget* w;
        explicit filler(QWidget* shown) : QObject(shown), w(shown) {}
        bool eventFilter(QObject* body, QEvent* e) override
        {
            if (e->type() == QEvent::Resize) w->setGeometry(static_cast<QWidget*>(body)->rect());
            return false;
        }
    };
    // Sets the size once directly, as the filter acts only on a later resize.
    w->setGeometry(item->body()->rect());
    item->body()->installEventFilter(new filler(w));
}

} // namespace

// Holds a single item filled by the tree. gettvinhoud() looks for the names "paneItem" and
// "tvInhoud" given here.
_paneinhoud::_paneinhoud(bestektree_host& host, const treeview::image_list* images,
                         QWidget* parent)
    : navpane::pane(parent)
{
    set_caption_bar(false);
    set_focus_button(false);
    auto* item = new navpane::pane_item("paneItem");
    item->set_header(false);
    add_item(item);
    tree_ = new bestektree(host, "tvInhoud", item->body());
    tree_->set_images(images);
    tree_->Init();
    fill_body(item, tree_);
}

_paneitemzoeken::_paneitemzoeken(QWidget* parent) : navpane::pane_item("_paneItemZoeken", parent)
{
    set_caption("Zoeken naar");
    QWidget* b = body();
    cboZoeken = new QComboBox(b);
    cboZoeken->setObjectName("cboZoeken");
    cboZoeken->setEditable(true);
    // The list is the search history, and search() maintains it. Without this setting Return would
    // add entries of its own.
    cboZoeken->setInsertPolicy(QComboBox::NoInsert);
    cmdZoeken = new QPushButton("Zoeken", b);
    cmdZoeken->setObjectName("cmdZoeken");
    Label1 = new QLabel("Zoeken in:", b);
    Label1->setObjectName("Label1");
    cboZoekenIn = new QComboBox(b);
    cboZoekenIn->setObjectName("cboZoekenIn");
    Label2 = new QLabel("Waar:", b);
    Label2->setObjectName("Label2");
    cboWaar = new QComboBox(b);
    cboWaar->setObjectName("cboWaar");
    connect(cmdZoeken, &QPushButton::clicked, this, &_paneitemzoeken::search_requested);
    connect(cboZoeken->lineEdit(), &QLineEdit::returnPressed, this,
            &_paneitemzoeken::search_requested);
    // activated comes only from a choice by the user, so a set_field() from code does not pass
    // through here and keeps by_user false.
    connect(cboZoekenIn, &QComboBox::activated, this,
            [this](int i) { set_field(cboZoekenIn->itemText(i), true); });
    // The editable list and its line edit are separate objects that can each receive focus events,
    // so both are watched.
    for (QObject* o :
         {static_cast<QObject*>(cboZoeken), static_cast<QObject*>(cboZoeken->lineEdit()),
          static_cast<QObject*>(cboZoekenIn), static_cast<QObject*>(cboWaar)})
        o->installEventFilter(this);
    // The 118 has to cover the rows placed by relayout(), the last of which ends at 88 + 22 = 110.
    setFixedHeight(header_height() + 118);
}

void _paneitemzoeken::relayout()
{
    const int w = body()->width();
    cboZoeken->setGeometry(4, 4, std::max(0, w - 17), 22);
    cmdZoeken->setGeometry(4, 30, 70, 24);
    constexpr int left = 74;
    Label1->setGeometry(4, 60, left - 6, 22);
    Label2->setGeometry(4, 88, left - 6, 22);
    // At a body width of 200 both lists become 118 wide. At 82 or less there would be no width
    // left, and they keep the geometry they had.
    if (w - left - 8 > 0) {
        cboZoekenIn->setGeometry(left, 60, w - left - 8, 22);
        cboWaar->setGeometry(left, 88, w - left - 8, 22);
    }
}

// Selects the field and rebuilds the list of places that go with it. A field that is not offered
// changes nothing.
void _paneitemzoeken::set_field(const QString& choice, bool by_user)
{
    const int i = cboZoekenIn->findText(choice);
    if (i < 0) return;
    cboZoekenIn->setCurrentIndex(i);
    // Read before the list is cleared, since clear() also empties the current text.
    const QString place = cboWaar->currentText();
    QStringList places{part_of_field};
    QString chosen;
    if (choice == "Hoofdcodenummer") {
        places = {"Begin van het veld"};
    } else if (choice == "Elementnummer") {
        places = {part_of_field, "Heel veld", "Begin van het veld", "Einde van het veld"};
        chosen = "Begin van het veld";
    } else if (choice == "Opslagelementen") {
        chosen = part_of_field;
    }
    cboWaar->clear();
    cboWaar->addItems(places);
    // The previous place stays where none is set; a place not in the list shows empty.
    const int keep = cboWaar->findText(chosen.isEmpty() ? place : chosen);
    // Going from Elementnummer, with "Begin van het veld", to Omschrijving leaves a list without
    // that place: findText gives -1 and the place shows empty. search() reads an empty place as
    // part of the field.
    cboWaar->setCurrentIndex(keep);
    // This field needs no search text, so the user's choice is enough to start. Callers in code
    // start the search themselves.
    if (by_user && choice == "Opslagelementen") emit search_requested();
}

// Call it after set_field(), which replaces the list and may choose a place of its own. A place
// not in the list leaves the choice empty.
void _paneitemzoeken::set_place(const QString& choice)
{
    cboWaar->setCurrentIndex(cboWaar->findText(choice));
}

void _paneitemzoeken::set_text(const QString& text)
{
    cboZoeken->setEditText(text);
}

// The most recent search comes first, as search() inserts at the top.
std::vector<std::string> _paneitemzoeken::history() const
{
    std::vector<std::string> out;
    for (int i = 0; i < cboZoeken->count(); ++i)
        out.push_back(cboZoeken->itemText(i).toStdString());
    return out;
}

// While the search text has the focus the window's shortcuts are off, so keys typed there do not
// trigger them. has_focus_ makes this happen once, also when the focus moves between the list and
// its line edit.
bool _paneitemzoeken::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboZoeken || watched == cboZoeken->lineEdit()) {
        if (event->type() == QEvent::FocusIn && !has_focus_) {
            has_focus_ = true;
            shortcuts(false);
        } else if (event->type() == QEvent::FocusOut && has_focus_ && !cboZoeken->hasFocus() &&
                   !cboZoeken->lineEdit()->hasFocus()) {
            has_focus_ = false;
            shortcuts(true);
        }
    }
    if ((watched == cboZoekenIn || watched == cboWaar) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return on the main keyboard and Enter on the keypad are different keys in Qt. The event
        // ends here, so the list does not act on it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit search_requested();
            return true;
        }
    }
    return navpane::pane_item::eventFilter(watched, event);
}

// Switching off remembers only shortcuts that were enabled, so those disabled for another reason
// stay disabled afterwards. The QPointers become null for a shortcut deleted in the meantime, and
// those are passed over.
void _paneitemzoeken::shortcuts(bool on)
{
    if (on) {
        for (const QPointer<QShortcut>& s : switched_off_)
            if (s) s->setEnabled(true);
        switched_off_.clear();
        return;
    }
    for (QShortcut* s : window()->findChildren<QShortcut*>())
        if (s->isEnabled()) {
            s->setEnabled(false);
            switched_off_.emplace_back(s);
        }
}

_panezoeken::_panezoeken(bestektree_host& host, const treeview::image_list* images,
                         QWidget* parent)
    : navpane::pane(parent), host_(host)
{
    set_caption_bar(false);
    set_focus_button(false);
    zoeken_ = new _paneitemzoeken;
    add_item(zoeken_, zoeken_->height());
    resultaat_ = new navpane::pane_item("_paneItemResultaat");
    resultaat_->set_caption("Resultaat");
    add_item(resultaat_);
    tree_ = new bestektree(host, "tvResultaat", resultaat_->body());
    tree_->set_images(images);
    tree_->Init();
    fill_body(resultaat_, tree_);
    QStringList fields{"Omschrijving"};
    // Decided once, when the pane is made. Elsewhere set_field("Hoofdcodenummer") finds no such
    // entry and does nothing.
    if (host.v_isbestek()) fields << "Hoofdcodenummer";
    fields << "Elementnummer"
           << "Elementomschrijving"
           << "Opslagelementen";
    zoeken_->cboZoekenIn->addItems(fields);
    zoeken_->cboWaar->addItem(part_of_field);
    zoeken_->set_field("Omschrijving");
    zoeken_->set_place(part_of_field);
    connect(zoeken_, &_paneitemzoeken::search_requested, this, &_panezoeken::search);
}

void _panezoeken::relayout()
{
    navpane::pane::relayout();
}

// One search over the window's table: the nodes it makes and the groups it is in.
class _panezoeken::scan
{
public:
    // `text` must already be in upper case, since the comparisons raise only the field's side. The
    // tree and the table are references and have to outlive the scan.
    scan(bestektree& tree, xbase::table& t, std::string text, std::string place)
        : tree_(tree), t_(t), text_(std::move(text)), place_(std::move(place))
    {
    }

    // The running number gives each node a key of its own. Nodes without a parent get the "plus"
    // image, which search() takes away again where no children follow.
    node* add(node* parent, const std::string& text, long record)
    {
        node* n = tree_.add(parent, "P" + std::to_string(++count_), text, parent ? "" : "plus");
        if (n) tree_.set_tag(n, std::to_string(record));
        return n;
    }

    // Looks at the head rows of items in part 23 and compares only the beginning of the code. That
    // is why this field offers a single place, and place_ is not used.
    void main_codes()
    {
        each([&] {
            if (part() != "23" || position() != "00" || line() != 0) return;
            if (!begins_with(field(t_, "hoofdcode"), text_)) return;
            add(nullptr, item() + "  " + text::alltrim(one_line(row_text::plain(t_))), t_.recno());
        });
    }

    // Hits are grouped under their item. Rows of one item follow each other in the scan's order,
    // so comparing with the last item is enough to know when a new group starts.
    void element_numbers()
    {
        std::string last_item;
        node* group = nullptr;
        each([&] {
            if (part() != "23" || position() != "CC" || line() != 1) return;
            const std::string code = field(t_, "hoofdcode");
            if (!search_matches(text::upper(code), text_, place_)) return;
            if (!group || item() != last_item) {
                last_item = item();
                const long head = head_row("23", text::left(code_of(), 6));
                std::string title = last_item;
                // Without a head row the group shows only the item number and leads to the first
                // element found in it.
                long record = t_.recno();
                if (head > 0) {
                    record = head;
                    title += "  " + text_at(head);
                }
                group = add(nullptr, text::alltrim(title), record);
            }
            add(group, text::rtrim(code) + "  " + text::rtrim(one_line(row_text::plain(t_))),
                t_.recno());
        });
    }

    // Shows each surcharge element as a group with its range, percentage, amount and item below
    // it, all tagged with the element's own record.
    void surcharge_elements()
    {
        each([&] {
            if (part() != "23" || position() != "CC" || line() != 1) return;
            if (field(t_, "aard_regel") != "O") return;
            const std::string shown = text::alltrim(one_line(row_text::plain(t_)));
            // The listing is narrowed on the description it shows (`tekst` is empty there).
            if (!text_.empty() && text::upper(shown).find(text_) == std::string::npos) return;
            const long record = t_.recno();
            node* group = add(nullptr, shown, record);
            const std::string range = t_.has_field("postrange") ? field(t_, "postrange") : "";
            const bool elements = t_.has_field("opslagtype") && field(t_, "opslagtype") == "2";
            // `postrange` holds two codes of w characters and then a percentage of ten. With w = 7
            // these are positions 1 to 7, 8 to 14 and 15 to 24; with w = 22 they are 1 to 22, 23
            // to 44 and 45 to 54.
            const long w = elements ? 22 : 7;
            node* from = add(
                group, "Van " + text::rtrim(chars(range, 1, w)) + " t/m " + chars(range, w + 1, w),
                record);
            // A question mark anywhere in the range, also in its second code, colours the line
            // red.
            if (from && range.find('?') != std::string::npos)
                bestektree::set_fore_colour(from, QColor(255, 0, 0));
            add(group,
                "Opslagpercentage: " + comma(text::val(chars(range, 2 * w + 1, 10)), 1) + "%",
                record);
            add(group, "Bedrag: " + comma(t_.get("hoeveelhd").as_number(), 2), record);
            add(group, "In bestekspost: " + text::left(code_of(), 6), record);
            tree_.set_expanded(group, true);
        });
    }

    // Searches the texts of part 05 and up, except the three parts named below, and groups the
    // hits by part and the first six characters of the code. elements_only narrows this to the
    // first line of tariff rows.
    void descriptions(bool elements_only)
    {
        std::string last_group;
        node* group = nullptr;
        each([&] {
            const std::string p = part();
            if (p < "05" || p == "22" || p == "39" || p == "40") return;
            if (field(t_, "opmaakcode") == "L") return;
            if (elements_only && (position() != "CC" || line() != 1)) return;
            const std::string rich = t_.has_field("tekstrtf") ? field(t_, "tekstrtf") : "";
            // The stored rich text is searched where there is one and `tekst` otherwise; what the
            // node shows is the plain text in both cases.
            const std::string searched = rich.empty() ? field(t_, "tekst") : rich;
            if (!search_matches(text::upper(searched), text_, place_)) return;
            // Hits in part 80 stand at the top level and need no head row.
            if (p == "80") {
                add(nullptr, text::rtrim(one_line(row_text::plain(t_))), t_.recno());
                return;
            }
            const std::string key = p + text::left(code_of(), 6);
            if (key != last_group) {
                // The key is noted even when no group could be made, so a missing head is looked
                // up once and not again for each row that follows.
                last_group = key;
                group = group_node(p, text::left(code_of(), 6));
            }
            const double l = line();
            if (position() == "00" && (l == 0 || (p == "23" && l == 1))) return;
            // A row whose group has no head row belongs to no group and is left out.
            if (!group) return;
            std::string s = text::strtran(text::strtran(row_text::plain(t_), "{", " "), "}", " ");
            s = text::rtrim(text::strtran(one_line(s), "\t", "   "));
            if (position() == "CC") s = text::rtrim(field(t_, "hoofdcode")) + "  " + s;
            add(group, s, t_.recno());
        });
    }

    int count() const noexcept { return count_; }

private:
    // f may move the table while it works but must return to the record it was given, or skip()
    // goes on from the wrong place. head_row(), text_at() and next_text() do so.
    template <class F> void each(F f)
    {
        t_.set_order("zp1");
        for (t_.go_top(); !t_.eof(); t_.skip())
            f();
    }

    std::string part() const { return field(t_, "bestekdeel"); }
    std::string code_of() const { return field(t_, "indicatief"); }
    // The code is six characters of item and two of position: "212010CC" is position "CC" of item
    // "212010".
    std::string position() const { return chars(code_of(), 7, 2); }
    std::string item() const { return text::rtrim(text::left(code_of(), 6)); }
    double line() const { return t_.get("regelnr").as_number(); }

    // The record of the group's head row, or 0; the scan's record stays.
    long head_row(const std::string& part, const std::string& group)
    {
        const long here = t_.recno();
        long found = 0;
        if (part == "60") {
            // A near seek stops at the next row when none matches, so the loop has to check the
            // part and the code itself.
            t_.seek(xbase::value(part + text::left(group, 2)), {.near = true});
            for (; !t_.eof() && field(t_, "bestekdeel") == "60"; t_.skip())
                if (t_.get("regelnr").as_number() == 0 &&
                    begins_with(field(t_, "indicatief"), text::left(group, 2))) {
                    found = t_.recno();
                    t_.skip();
                    if (!t_.eof() && t_.get("regelnr").as_number() == 0) found = t_.recno();
                    break;
                }
        } else {
            // The rows of a group are adjacent in this order, so the search ends at the first row
            // of another part or group. The padding makes a short group comparable with the six
            // characters of the code.
            t_.seek(xbase::value(part + group), {.near = true});
            for (; !t_.eof() && field(t_, "bestekdeel") == part &&
                   text::left(field(t_, "indicatief"), 6) == text::padr(group, 6);
                 t_.skip())
                if (chars(field(t_, "indicatief"), 7, 2) == "00" &&
                    t_.get("regelnr").as_number() == 0) {
                    found = t_.recno();
                    break;
                }
        }
        t_.go(here);
        return found;
    }

    // Returns the text of another record and comes back to the current one. Braces become spaces
    // unless `braces` is false, in which case they stay.
    std::string text_at(long record, bool braces = true)
    {
        const long here = t_.recno();
        t_.go(record);
        std::string s = one_line(row_text::plain(t_));
        if (braces) s = text::strtran(text::strtran(s, "{", " "), "}", " ");
        t_.go(here);
        return text::alltrim(s);
    }

    // The text of the row after the given one in the current order, or empty at the end of the
    // table. Part 30 takes its title from there.
    std::string next_text(long record)
    {
        const long here = t_.recno();
        t_.go(record);
        t_.skip();
        std::string s = t_.eof() ? std::string() : text::alltrim(one_line(row_text::plain(t_)));
        t_.go(here);
        return s;
    }

    // Makes the heading node for a group, with a number written in the manner of its part. Without
    // a head row there is no node, and descriptions() then leaves the group's rows out.
    node* group_node(const std::string& p, const std::string& g)
    {
        const long head = head_row(p, g);
        if (head == 0) return nullptr;
        std::string number, title;
        const std::string d12 = chars(g, 1, 2), d34 = chars(g, 3, 2), d56 = chars(g, 5, 2);
        if (p == "23") {
            number = text::rtrim(g);
            title = text_at(head);
        } else if (p == "30") {
            // Pairs of "00" at the end are dropped: "211000" becomes "21.10" and "211005" becomes
            // "21.10.05".
            number = d34 == "00"   ? d12
                     : d56 == "00" ? d12 + "." + d34
                                   : d12 + "." + d34 + "." + d56;
            title = next_text(head);
        } else if (p == "48" || p == "68") {
            // A first level is a letter, so "030000" gives "C". Deeper levels leave the letter out
            // and lose their leading zeros: "030204" gives "2.4".
            if (d34 == "00")
                number = std::string(1, char('A' + number_of(d12) - 1));
            else {
                number = std::to_string(number_of(d34));
                if (number_of(d56) != 0) number += "." + std::to_string(number_of(d56));
            }
            title = text::left(text_at(head, false), 50);
        } else if (p == "42" || p == "44" || p == "46") {
            // "010203" gives "1.2.3" and "010200" gives "1.2". The third pair counts only when the
            // second is not zero.
            number = std::to_string(number_of(d12));
            if (number_of(d34) != 0) {
                number += "." + std::to_string(number_of(d34));
                if (number_of(d56) != 0) number += "." + std::to_string(number_of(d56));
            }
            title = text_at(head, false);
        } else if (p == "60") {
            title = text_at(head, false);
        } else {
            number = d12;
            title = text_at(head, false);
        }
        return add(nullptr, text::alltrim(number.empty() ? title : number + "  " + title), head);
    }

    static int number_of(std::string_view s) { return number(s); }

    bestektree& tree_;
    xbase::table& t_;
    std::string text_, place_;
    int count_ = 0;
};

void _panezoeken::search()
{
    _paneitemzoeken& z = *zoeken_;
    // An empty line edit falls back on the entry selected in the history. If that is empty too,
    // only Opslagelementen goes on, as it can list without a text.
    std::string typed = text::rtrim(z.cboZoeken->currentText().toStdString());
    if (typed.empty() && z.cboZoeken->currentIndex() >= 0)
        typed = text::rtrim(z.cboZoeken->itemText(z.cboZoeken->currentIndex()).toStdString());
    const QString field_choice = z.cboZoekenIn->currentText();
    if (typed.empty() && field_choice != "Opslagelementen") return;
    if (!typed.empty()) {
        const QString t = QString::fromStdString(typed);
        // Runs backwards because each removal shifts the entries after it. Every entry that begins
        // with the new text goes, so "beton" replaces both "Beton" and "Betonband".
        for (int i = z.cboZoeken->count() - 1; i >= 0; --i)
            if (z.cboZoeken->itemText(i).startsWith(t, Qt::CaseInsensitive))
                z.cboZoeken->removeItem(i);
        z.cboZoeken->insertItem(0, t);
        z.cboZoeken->setCurrentIndex(0);
    }
    const bool numbers = field_choice == "Elementnummer";
    const bool describe = field_choice == "Omschrijving" || field_choice == "Elementomschrijving";
    // An asterisk works as part of the field, the first entry in the lists of these fields. The
    // place is read only after this, so the change counts for the present search.
    if ((numbers || describe) && typed.find('*') != std::string::npos)
        z.cboWaar->setCurrentIndex(0);
    std::string text = text::upper(typed);
    const std::string place = z.cboWaar->currentText().toStdString();
    // Cleared before the table is checked, so old results do not remain when it is closed.
    // bewaarnode is reset because it could point to a node that has just been removed.
    tree_->clear_nodes();
    tree_->bewaarnode = nullptr;
    xbase::session& s = host_.session();
    if (!s.used(host_.name())) return;
    // Taken before the select and the scan, because the scan moves through the window's own table
    // and sets its order.
    xbase::position_guard guard(s, {host_.name()});
    xbase::table& t = s.select(host_.name());
    scan run(*tree_, t, text, place);
    if (field_choice == "Hoofdcodenummer")
        run.main_codes();
    else if (numbers)
        run.element_numbers();
    else if (field_choice == "Opslagelementen")
        run.surcharge_elements();
    else
        run.descriptions(field_choice == "Elementomschrijving");
    for (node* n : tree_->nodes())
        if (n->childCount() == 0) tree_->set_image(n, "");
    const bool in_part = place.empty() || place == "Gedeelte van het veld";
    // The result tree keeps what was searched for: a pattern when part of a number or description
    // was sought, the plain text in upper case otherwise.
    tree_->searched = (numbers || describe) && in_part ? as_pattern(text) : text;
    // The focus moves to the results only when there are some; otherwise the user can go on
    // typing.
    if (run.count() > 0) tree_->setFocus();
}

// Null when the pane or one of the named widgets is not there, which the callers check.
bestektree* bestekstructuurkelm::gettvinhoud() const
{
    navpane::pane* p = pane_.pane_of("btnInhoud");
    auto* item = p ? p->findChild<navpane::pane_item*>("paneItem") : nullptr;
    return item ? item->findChild<bestektree*>("tvInhoud") : nullptr;
}

bestektree* bestekstructuurkelm::gettvresultaat() const
{
    navpane::pane* p = pane_.pane_of("btnCalendar");
    auto* item = p ? p->findChild<navpane::pane_item*>("_paneItemResultaat") : nullptr;
    return item ? item->findChild<bestektree*>("tvResultaat") : nullptr;
}

_paneitemzoeken* bestekstructuurkelm::getpanezoeken() const
{
    navpane::pane* p = pane_.pane_of("btnCalendar");
    return p ? p->findChild<_paneitemzoeken*>("_paneItemZoeken") : nullptr;
}

// The three forms pass the update on to the contents tree only and do nothing while there is none;
// search results are not refreshed.
void bestekstructuurkelm::bijwerken()
{
    if (bestektree* t = gettvinhoud()) t->bijwerken();
}

void bestekstructuurkelm::bijwerken(int mode)
{
    if (bestektree* t = gettvinhoud()) t->bijwerken(mode);
}

void bestekstructuurkelm::bijwerken(int mode, const std::string& rich)
{
    if (bestektree* t = gettvinhoud()) t->bijwerken(mode, &rich);
}

// Searches for one exact element number. The order counts: set_field() rebuilds the places and
// picks the beginning of the field, after which set_place() can choose the whole field. The click
// runs the search as if the user had pressed the button.
void bestekstructuurkelm::zoektarief(const std::string& element)
{
    pane_.select("btnCalendar");
    _paneitemzoeken* z = getpanezoeken();
    if (!z) return;
    z->set_text(QString::fromStdString(element));
    z->set_field("Elementnummer");
    z->set_place("Heel veld");
    z->cmdZoeken->click();
}

// set_field() is called without by_user here, so it does not start the search, and the click below
// starts it once.
void bestekstructuurkelm::zoekopslagelementen()
{
    pane_.select("btnCalendar");
    _paneitemzoeken* z = getpanezoeken();
    if (!z) return;
    z->set_text({});
    z->set_field("Opslagelementen");
    z->set_place("Gedeelte van het veld");
    z->cmdZoeken->click();
}

// Registers a maker for each pane under its class name. The makers keep a reference to the host
// and the image pointer, so both must live for as long as the loader can make panes.
void add_bestek_panes(navpane::loader& classes, bestektree_host& host,
                      const treeview::image_list* images)
{
    classes.add("_paneinhoud", [&host, images](QWidget* parent) {
        return new _paneinhoud(host, images, parent);
    });
    classes.add("_panezoeken", [&host, images](QWidget* parent) {
        return new _panezoeken(host, images, parent);
    });
}

} // namespace tarnok

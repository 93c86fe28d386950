/*
 * Builds the VISI screen and passes work between the project list, the explorer tree, the
 * transaction control, the client and the program's callbacks. The constructor wires the signals
 * and fills the list; choosing a project opens it in the client and then shows the tree. A clicked
 * transaction is kept in the screen's fields, which opening a file reads afterwards. Callbacks the
 * screen calls itself may be empty and are tested first. A separate function lays out report text
 * on pages.
 */
#include "visi/forms/visischerm.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/visi/controls/explorer_tree.h"
#include "platform/visi/controls/transactions.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "visi/forms/visi_choosers.h"

#include <QHBoxLayout>
#include <QListWidget>

namespace tarnok {

namespace {

// A pane item that stretches one widget over its body. `content` may still be null at a layout,
// since "Verkenner" gets its tree only after the panel is built.
class list_item : public navpane::pane_item
{
public:
    using pane_item::pane_item;
    QWidget* content = nullptr;

protected:
    void relayout() override
    {
        if (content) content->setGeometry(body()->rect());
    }
};

} // namespace

// `add` places a line at `y` and moves `y` on. The title stands at 1134 and takes two steps, so
// the first text line stands at 1654 and the next at 1914. Long lines are not split here.
printsurface::document visi_report_pages(const std::string& title, const std::string& text)
{
    using namespace printsurface;
    constexpr double margin = 1134, step = 260; // 2 cm; a line of 10 points
    document doc;
    // Starting at the bottom edge makes the first `add` open a page, so `pages().back()` has a
    // page to return.
    double y = a4_long;
    const auto add = [&](const std::string& line, bool bold) {
        if (y + step > a4_long - margin) {
            doc.add_page(a4_short, a4_long);
            y = margin;
        }
        doc.pages().back().operations.push_back(text_run{
            margin, y, line, {.name = "Arial", .points = bold ? 12.0 : 10.0, .bold = bold}});
        y += bold ? 2 * step : step;
    };
    add(title, true);
    std::size_t from = 0;
    // Blank lines inside the text are kept, but a final newline adds none: "a", an empty line and
    // "b" with a newline after it give three lines. `from` may then equal the size, which `substr`
    // accepts.
    while (from <= text.size()) {
        const std::size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? end : end - from);
        for (char& c : line)
            if (c == '\t') c = ' ';
        if (!line.empty() || end != std::string::npos) add(line, false);
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return doc;
}

visischermpanel::visischermpanel(QWidget* parent) : navpane::pane(parent)
{
    set_caption_bar(false);
    auto* projecten = new list_item("Projecten", this);
    projecten->set_caption("Projecten");
    lstProjecten = new QListWidget(projecten->body());
    lstProjecten->setObjectName("lstProjecten");
    projecten->content = lstProjecten;
    add_item(projecten, 180);
    auto* tree = new list_item("Verkenner", this);
    tree->set_caption("Verkenner");
    verkenner = tree;
    add_item(tree);
}

void visischermpanel::relayout()
{
    navpane::pane::relayout();
}

visischerm::visischerm(visi& client, visischerm_env env, QWidget* parent)
    : QWidget(parent), client_(client), env_(std::move(env))
{
    setWindowTitle("Z&P VISI");
    setObjectName("visischerm");
    setAttribute(Qt::WA_DeleteOnClose);
    // The helper is dereferenced untested, so the client must have one before a screen is made;
    // `visi_windows::visischermopenen` checks this.
    visi_component::helper& component = *client.visihelper();
    classes_.add("visischermpanel", [this](QWidget* parent) {
        panel_ = new visischermpanel(parent);
        return panel_;
    });
    pane_ = new navpane::navigation_pane(classes_, this);
    pane_->setObjectName("VISI-structuur");
    pane_->add_button("VISI-structuur", "VISI-structuur", {}, "visischermpanel");
    control_ = new visi_component::transactions(component, this);
    control_->printer = env_.printer;
    control_->schema = env_.schema;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane_);
    layout->addWidget(control_, 1);
    pane_->setFixedWidth(240);
    // `panel_` is set only in the factory registered above. The panel must exist by the end of
    // this step, because the tree is placed in it next.
    pane_->select("VISI-structuur");

    // The tree starts hidden, after its first set-up.
    auto* tree = new visi_component::explorer_tree(component, panel_->verkenner->body());
    tree->setObjectName("oBoom");
    // The cast holds because the panel's constructor stores a `list_item` in `verkenner`.
    static_cast<list_item*>(panel_->verkenner)->content = tree;
    panel_->oBoom = tree;
    tree->inittree("noheader");
    tree->hide();
    connect(tree, &visi_component::explorer_tree::TreeClick, this,
            [this] { control_->updateview({}, {}, QColor()); });
    connect(tree, &visi_component::explorer_tree::ReportClick, this,
            [this](const QString& id, const QString& name) {
                control_->openreport(id.toStdString(), name.toStdString());
            });
    connect(panel_->lstProjecten, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { kies_project(panel_->lstProjecten->row(item)); });
    connect(control_, &visi_component::transactions::ClickTransaction, this,
            &visischerm::clicktransaction);
    connect(control_, &visi_component::transactions::OpenFile, this, &visischerm::openfile);
    if (env_.toolbar) env_.toolbar(false, {});
    projecten();
}

// After `forget_program` the callbacks are empty and skipped, but the client's flag is still
// written, so the client must outlive the screen.
visischerm::~visischerm()
{
    if (env_.closed) env_.closed();
    // Cleared before the toolbars are placed, so that a callback reading the flag sees the screen
    // as inactive.
    client_.visischermactief = false;
    if (env_.plaatstoolbars) env_.plaatstoolbars();
    if (env_.menusvisible) env_.menusvisible(env_.documents_open && env_.documents_open());
    if (env_.toolbar) env_.toolbar(false, {});
}

// Appends without clearing, which fits its single call from the constructor. When the client
// reports an error the list stays empty.
void visischerm::projecten()
{
    ui::busy_pointer busy;
    client_.initnoproject();
    if (!client_.fout.empty()) return;
    client_.projectenlijst();
    if (xbase::table* t = env_.session ? env_.session->find("visiproj") : nullptr)
        for (t->go_top(); !t->eof(); t->skip(1)) {
            panel_->lstProjecten->addItem(
                QString::fromStdString(text::rtrim(t->get("naam").as_string())));
            // Added in step with the list widget: `kies_project` uses the clicked row as the index
            // of the id.
            panel_->projects.push_back(text::rtrim(t->get("id").as_string()));
        }
    control_->updateview("tarnok", {}, env_.colour);
}

void visischerm::kies_project(int row)
{
    // The row is tested first, so tabs are closed only for a valid choice. If `closetabs` returns
    // false, the present project stays.
    if (row < 0 || row >= static_cast<int>(panel_->projects.size()) || !control_->closetabs())
        return;
    const std::string id = panel_->projects[static_cast<std::size_t>(row)];
    {
        // The busy pointer ends with this block, before a message can appear.
        ui::busy_pointer busy;
        client_.projectopenen(id);
    }
    // On an error the ids, caption and tree keep the earlier project, and `Activate` opens that
    // one again.
    if (!client_.fout.empty()) {
        xakkoord(client_.fout, "Z&P Visi", 64);
        return;
    }
    projectid = panel_->projectid = id;
    panel_->verkenner->set_caption(panel_->lstProjecten->item(row)->text());
    control_->updateview("tarnok", {}, env_.colour);
    panel_->oBoom->show();
    panel_->oBoom->inittree("noheader");
    panel_->oBoom->updateexplorer();
    if (env_.toolbar) env_.toolbar(true, {});
}

void visischerm::clicktransaction(const QString& id, const QString& message, const QString& type)
{
    if (env_.toolbar) env_.toolbar(true, id.toStdString());
    transnr = id.toStdString();
    messnr = visi_message_number(message.toStdString());
    transtype = type.toStdString();
}

// Relies on the fields set by the last `clicktransaction`. For "trBestand" the client finds the
// document by transaction and message number and `file` is not used; other types go to the
// program's ordinary open.
void visischerm::openfile(const QString& file)
{
    if (transtype == "trBestand") {
        client_.transnr = transnr;
        client_.messnr = messnr;
        client_.openbestand();
        return;
    }
    if (env_.open_file) env_.open_file(file.toStdString());
}

void visischerm::afdrukken(int what)
{
    control_->print(what);
}

void visischerm::verversen()
{
    control_->refreshtransactions();
}

void visischerm::newtransaction()
{
    control_->newtransaction();
}

void visischerm::Activate()
{
    // Makes the client hold this screen's project again, whatever was opened in between. Before
    // the first choice there is nothing to reopen.
    if (!projectid.empty()) client_.projectopenen(projectid);
    control_->updateview("tarnokrefresh", {}, env_.colour);
    control_->setFocus();
    client_.visischermactief = true;
    if (env_.plaatstoolbars) env_.plaatstoolbars();
    if (env_.menusvisible) env_.menusvisible(false);
}

void visischerm::Deactivate()
{
    client_.visischermactief = false;
    if (env_.plaatstoolbars) env_.plaatstoolbars();
}

} // namespace tarnok

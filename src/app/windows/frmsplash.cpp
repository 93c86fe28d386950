/*
 * Builds the small frameless window that lists the start-up steps or, in mode 1, serves as the
 * information window. The constructor makes every child and fills them when it gets facts; without
 * facts, vullen can do so later. Each call of bezig rewrites the step box, whose text is the only
 * record of the steps. Keys, clicks and loss of activation all end in sluiten, and closing also
 * destroys the window. The pointer varsplash and the translator are shared by the whole program,
 * not held per window.
 */
#include "app/windows/frmsplash.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace tarnok {

// Closing destroys the window, and the QPointer then turns null by itself, so a null test is
// enough before use.
QPointer<frmsplash> varsplash;

namespace {

// Used by vullen at the moment it fills a window; a label that is already filled keeps its old
// word.
std::function<std::string(const std::string&)> splash_translator;

// A step in progress ends in a line break and three blanks; a finished one in " ok".
constexpr std::string_view pending_tail = "\n   ";

// Without autoFillBackground a child frame does not paint its palette colour, and the band would
// not show.
QFrame* band(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFixedHeight(8);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(0, 84, 147));
    f->setPalette(p);
    return f;
}

// Starts hidden, so a mark shows only after vullen has found its component present.
QFrame* mark(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFixedSize(10, 10);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(0, 160, 0));
    f->setPalette(p);
    f->hide();
    return f;
}

// What splashweg does once a splash window exists.
void close_varsplash()
{
    if (!varsplash) return;
    frmsplash* splash = varsplash;
    // Cleared before the close, so code that runs during closing already finds no splash window.
    varsplash = nullptr;
    splash->sluiten();
    // close() only schedules the deletion. The direct delete removes the window at once, and Qt
    // drops the scheduled event along with the object.
    delete splash;
}

} // namespace

frmsplash::frmsplash(int mode, const splash_facts* facts)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      startmode_(mode)
{
    setObjectName("frmsplash");
    // The closer works on varsplash and not on this window, so a window that varsplash does not
    // point to stays open.
    set_splash_closer(&close_varsplash);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(420, 300);

    auto* logo = new QLabel("Z&P", this);
    logo->setObjectName("logo");
    auto* product = new QLabel("Tarnok", this);
    product->setObjectName("product");
    QFont big = product->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);

    lblVersie_ = new QLabel(this);
    lblVersie_->setObjectName("lblVersie");
    lblModules_ = new QLabel(this);
    lblModules_->setObjectName("lblModules");
    edtBezig_ = new QPlainTextEdit(this);
    edtBezig_->setObjectName("edtBezig");
    edtBezig_->setReadOnly(true);
    edtBezig_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtBezig_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With focus in the box, key presses would go to it instead of to the window's keyPressEvent.
    edtBezig_->setFocusPolicy(Qt::NoFocus);
    lblTelefoon_ = new QLabel(this);
    lblTelefoon_->setObjectName("lblTelefoon");
    lblInternet_ = new QLabel(this);
    lblInternet_->setObjectName("lblInternet");
    lblInternet_->setCursor(Qt::PointingHandCursor);
    connect(lblInternet_, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    imgExit_ = new QLabel(QString::fromUtf8("\u2715"), this);
    imgExit_->setObjectName("imgExit");
    // The cross has no handler of its own: it lets clicks through, and the window's
    // mousePressEvent does the closing.
    imgExit_->setVisible(startmode_ == 1);

    auto* marks = new QHBoxLayout;
    // Taken by reference to fill the array itself; vullen and mark_visible rely on this
    // left-to-right order.
    for (QFrame*& m : marks_) {
        m = mark(this);
        marks->addWidget(m);
    }
    marks->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    top->addStretch();
    top->addWidget(imgExit_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(band(this, "band1"));
    layout->addWidget(product);
    layout->addWidget(lblVersie_);
    layout->addWidget(lblModules_);
    layout->addWidget(edtBezig_, 1);
    layout->addLayout(marks);
    layout->addWidget(lblTelefoon_);
    layout->addWidget(lblInternet_);
    layout->addWidget(band(this, "band2"));

    // Clicks anywhere but on the link close the window, so they must reach it.
    for (QWidget* child : findChildren<QWidget*>())
        if (child != lblInternet_) child->setAttribute(Qt::WA_TransparentForMouseEvents);

    // On an available area of 1920 by 1040 at the origin the centre is (959, 519) and that of the
    // window (209, 149), so it moves to (750, 370).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    if (startmode_ != 1) bezig("Applicatie starten...");
    lblVersie_->clear();
    lblModules_->clear();
    if (facts)
        vullen(*facts);
    else
        lblVersie_->hide();
}

void frmsplash::vullen(const splash_facts& facts)
{
    if (!facts.versie.empty()) {
        std::string word = "Versie";
        if (splash_translator) word = splash_translator(word);
        lblVersie_->setText(QString::fromStdString(word + " " + facts.versie));
    }
    // Undoes the hide() of a window that was made without facts.
    lblVersie_->show();

    const std::pair<bool, const char*> modules[] = {
        {facts.v_isbestek, "DOR-Ediriv"},       {facts.iscalc, "Calculatie"},
        {facts.isadmin, "ZID-Udozazevodeva"},   {facts.iskeet, "Keetadministratie"},
        {facts.iskeuringsplan, "Keuringsplan"}, {facts.isvgplan, "V&G-plan"},
    };
    // With only iscalc and iskeet set the label gets two lines, Calculatie and Keetadministratie,
    // each after a dot.
    QString list;
    for (const auto& [present, name] : modules)
        if (present) list += QString::fromUtf8("\u00b7 ") + QString::fromUtf8(name) + '\n';
    lblModules_->setText(list);

    marks_[0]->setVisible(facts.zpedit);
    marks_[1]->setVisible(facts.tarnokservice);
    marks_[2]->setVisible(facts.visi);
}

// Finds out from the box's last four characters whether a step is still pending. After "A" the box
// holds "A", a line break and three blanks; adding "B" turns that into "A ok", a line break, then
// "B" with a new pending tail.
void frmsplash::bezig(std::string_view step)
{
    std::string box = edtBezig_->toPlainText().toStdString();
    if (!box.empty() && text::right(box, 4) == pending_tail)
        box = text::left(box, static_cast<long>(text::len(box)) - 4) + " ok\n";
    box += std::string(step);
    box += pending_tail;
    edtBezig_->setPlainText(QString::fromStdString(box));
    // The scroll bars are off, so moving the cursor is what brings the newest step into view.
    edtBezig_->moveCursor(QTextCursor::End);
    edtBezig_->ensureCursorVisible();
}

void frmsplash::sluiten()
{
    close();
}

void frmsplash::set_contact(const QString& telephone, const QString& web_address)
{
    lblTelefoon_->setText(telephone);
    // Escaped because the address stands in HTML twice, as the link target and as its text.
    lblInternet_->setText(web_address.isEmpty()
                              ? QString()
                              : QString("<a href=\"%1\">%1</a>").arg(web_address.toHtmlEscaped()));
}

void frmsplash::set_translator(std::function<std::string(const std::string&)> translate)
{
    splash_translator = std::move(translate);
}

QString frmsplash::steps() const
{
    return edtBezig_->toPlainText();
}

QString frmsplash::version_line() const
{
    // isVisibleTo asks whether the label would show with its window, so the answer also holds
    // before the window is shown.
    return lblVersie_->isVisibleTo(this) ? lblVersie_->text() : QString();
}

QString frmsplash::modules() const
{
    return lblModules_->text();
}

bool frmsplash::mark_visible(int mark) const
{
    return mark >= 0 && mark < 3 && marks_[mark]->isVisibleTo(this);
}

void frmsplash::keyPressEvent(QKeyEvent*)
{
    sluiten();
}

void frmsplash::mousePressEvent(QMouseEvent*)
{
    sluiten();
}

// Losing activation closes the window only if it was active before, so one shown without ever
// being activated stays open. The deletion is deferred, so the base class call below still has a
// live object.
void frmsplash::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            was_active_ = true;
        else if (was_active_)
            sluiten();
    }
    QWidget::changeEvent(event);
}

} // namespace tarnok

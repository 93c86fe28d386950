/*
 * Lets the user pick a font face and returns it with a size as one text. The constructor fills the
 * lists and ties selection changes to show_preview(), so the sample follows the choice. answer()
 * runs the dialog: ok() composes the result before accepting, and done(), which every way of
 * closing passes through, clears it unless the dialog was accepted.
 */
#include "grid/forms/frmlettertype2.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// The face names the stored documents use and the drawing layer maps to installed fonts.
const char* const mapped_faces[] = {"Arial", "Helvetica", "Times New Roman", "Courier New",
                                    "Tahoma", "Verdana"};

} // namespace

frmlettertype2::frmlettertype2(std::function<void()> forms2bitmap, QWidget* parent)
    : QDialog(parent), forms2bitmap_(std::move(forms2bitmap))
{
    setWindowTitle("Lettertype");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(":/icons/Z&P_Tarnok_Document16.ico"));
    setModal(true);
    names_ = new QListWidget(this);
    names_->setObjectName("lstNaam");
    QStringList faces;
    for (const char* f : mapped_faces)
        faces << f;
    for (const QString& f : QFontDatabase::families())
        if (!faces.contains(f)) faces << f;
    names_->addItems(faces);
    names_->setCurrentRow(0);
    sizes_ = new QListWidget(this);
    sizes_->setObjectName("lstGrootte");
    sizes_->addItems({"8", "9", "10", "11", "12"});
    // Row 1 is size 9. The size list is hidden below, so this stays the size unless code changes
    // it through sizes().
    sizes_->setCurrentRow(1);
    auto* size_label = new QLabel("Grootte:", this);
    size_label->hide();
    sizes_->hide();
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::NoFrame);
    preview_ = new QLabel("Voorbeeld", frame);
    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->addWidget(preview_);
    ok_ = new QPushButton("OK", this);
    cancel_ = new QPushButton("Annuleren", this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &frmlettertype2::ok);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Connected once preview_ exists, because show_preview() uses it; the rows selected above
    // therefore raise no call, and the constructor ends with one of its own.
    connect(names_, &QListWidget::currentRowChanged, this, [this] { show_preview(); });
    connect(sizes_, &QListWidget::currentRowChanged, this, [this] { show_preview(); });
    connect(names_, &QListWidget::itemDoubleClicked, this, [this] { ok(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Naam:", this));
    layout->addWidget(names_);
    layout->addWidget(size_label);
    layout->addWidget(sizes_);
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    layout->addLayout(buttons);
    show_preview();
}

void frmlettertype2::show_preview()
{
    QFont f(names_->currentItem() ? names_->currentItem()->text() : QString("Arial"));
    if (sizes_->currentItem()) f.setPointSize(sizes_->currentItem()->text().toInt());
    preview_->setFont(f);
}

void frmlettertype2::ok()
{
    const QString size = sizes_->currentItem() ? sizes_->currentItem()->text() : "9";
    const QString name = names_->currentItem() ? names_->currentItem()->text() : "Arial";
    // The size is padded to two characters so that the name starts at the third: 9 gives "
    // 9Arial", 10 gives "10Arial". It must be set before accept(), which leads into done().
    result_ = (size.rightJustified(2, ' ') + name).toStdString();
    accept();
}

// Cancel, Escape and the title bar's close button arrive here as a rejection, which empties the
// result. The callback runs for both outcomes, before the base class closes the dialog; an empty
// one is skipped.
void frmlettertype2::done(int r)
{
    if (r != QDialog::Accepted) result_.clear();
    if (forms2bitmap_) forms2bitmap_();
    QDialog::done(r);
}

std::string frmlettertype2::answer()
{
    // Cleared first, so that a form shown a second time does not start with the earlier answer.
    result_.clear();
    exec();
    return result_;
}

} // namespace tarnok

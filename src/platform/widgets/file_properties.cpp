/*
 * Builds a dialog that shows a file's properties and writes one of them back, the read-only mark.
 * show_file_properties first checks that the file exists, then shows the dialog without blocking.
 * The constructor reads everything once, so later changes on disk are not followed. The user's
 * choice reaches the file in accept, on OK; Annuleren leaves the file as it was.
 */
#include "platform/widgets/file_properties.h"

#include "platform/files/properties.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

namespace ui {

namespace {

QString when(const QDateTime& t)
{
    return t.isValid() ? QLocale(QLocale::Dutch).toString(t, "d MMMM yyyy HH:mm:ss") : QString();
}

} // namespace

file_properties::file_properties(const std::filesystem::path& file, QWidget* owner)
    : QDialog(owner), file_(file)
{
    const QFileInfo info(QString::fromStdString(file.string()));
    setWindowTitle(QString("Eigenschappen van %1").arg(info.fileName()));

    auto* form = new QFormLayout;
    // The caption without its colon is also the label's object name, which value_of searches for;
    // renaming a row here breaks callers that ask for the old caption.
    const auto row = [form, this](const char* caption, const QString& value) {
        auto* label = new QLabel(value, this);
        label->setObjectName(caption);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromUtf8(caption) + ":", label);
    };
    row("Naam", info.fileName());
    row("Map", info.absolutePath());
    row("Type", QMimeDatabase().mimeTypeForFile(info).comment());
    row("Grootte", QString("%1 bytes").arg(QLocale(QLocale::Dutch).toString(info.size())));
    const auto times = files::times_of(file);
    row("Gemaakt", times ? when(times->created) : QString());
    row("Gewijzigd", times ? when(times->modified) : QString());
    row("Geopend", times ? when(times->accessed) : QString());

    const auto attributes = files::attributes_of(file);
    // Attributes that cannot be had count as not read-only; accept compares with this starting
    // state.
    was_read_only_ = attributes && attributes->read_only;
    read_only_ = new QCheckBox("Alleen-lezen", this);
    read_only_->setChecked(was_read_only_);
    auto* hidden = new QCheckBox("Verborgen", this);
    hidden->setChecked(attributes && attributes->hidden);
    hidden->setEnabled(false); // a leading point in the name, not an attribute to set
    auto* marks = new QVBoxLayout;
    marks->addWidget(read_only_);
    marks->addWidget(hidden);
    form->addRow("Kenmerken:", marks);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("Annuleren", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString file_properties::value_of(const QString& caption) const
{
    const auto* label = findChild<QLabel*>(caption, Qt::FindDirectChildrenOnly);
    return label ? label->text() : QString();
}

// Writes only when the box differs from its state at opening, so OK on an untouched box does not
// undo a change made elsewhere meanwhile.
void file_properties::accept()
{
    if (read_only_->isChecked() != was_read_only_)
        files::set_read_only(file_, read_only_->isChecked());
    QDialog::accept();
}

file_properties* show_file_properties(const std::filesystem::path& file, QWidget* owner)
{
    // With an error code a failing check gives false instead of an exception, so such a file gets
    // no window either.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    auto* dialog = new file_properties(file, owner ? owner : QApplication::activeWindow());
    // The window deletes itself once closed; the returned pointer must not be used after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

} // namespace ui

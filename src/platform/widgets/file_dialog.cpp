#include "platform/widgets/file_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>

#include <algorithm>

namespace ui {

namespace {

// Qt reads the patterns from the last parentheses of an entry; the description keeps
// its own.
std::string qt_filter(const std::pair<std::string, std::string>& f)
{
    std::string patterns = f.second;
    std::replace(patterns.begin(), patterns.end(), ';', ' ');
    return f.first + " (" + patterns + ")";
}

// The dot-less extension a bare name gets with the entry: the three characters behind its
// first "*."; empty when it has none.
QString entry_suffix(const std::string& patterns)
{
    const auto at = patterns.find("*.");
    if (at == std::string::npos) return {};
    const std::string ext = patterns.substr(at + 2, 3);
    if (ext.empty() || ext.find_first_of("*?") != std::string::npos) return {};
    return QString::fromStdString(ext).toLower();
}

// A row of our own under Qt's rows of the dialog.
void add_below(QFileDialog& d, QWidget* w)
{
    if (auto* grid = qobject_cast<QGridLayout*>(d.layout()))
        grid->addWidget(w, grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

file_dialog::file_dialog(const file_request& request, QWidget* parent)
    : dialog_(std::make_unique<QFileDialog>(parent))
{
    QFileDialog& d = *dialog_;
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setWindowTitle(QString::fromStdString(request.title));
    if (request.mode == file_request::kind::folder) {
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
        if (!request.folder.empty()) d.setDirectory(QString::fromStdString(request.folder));
        if (!request.text.empty()) {
            text_ = new QLabel(QString::fromStdString(request.text), &d);
            text_->setWordWrap(true);
            add_below(d, text_);
        }
        return;
    }
    const bool open = request.mode == file_request::kind::open;
    d.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    d.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList names;
    for (const auto& f : request.filters) {
        filters_.push_back(qt_filter(f));
        names << QString::fromStdString(filters_.back());
    }
    if (!names.isEmpty()) d.setNameFilters(names);
    // The stored files were named on a case-blind system.
    d.setFilter(d.filter() & ~QDir::CaseSensitive);
    std::string suffix = request.default_extension;
    if (!suffix.empty() && suffix.front() == '.') suffix.erase(0, 1);
    // An extension the program supplies is lower case, as files are named on this platform.
    d.setDefaultSuffix(QString::fromStdString(suffix).toLower());
    // A name typed without an extension takes that of the type chosen, as the dialog's own
    // overwrite question must see it.
    if (!open && !request.filters.empty()) {
        const QString first = QString::fromStdString(suffix).toLower();
        QObject::connect(&d, &QFileDialog::filterSelected, &d,
                         [&d, filters = request.filters, names, first](const QString& name) {
                             const auto at = names.indexOf(name);
                             const QString ext =
                                 at < 0 ? QString()
                                        : entry_suffix(filters[std::size_t(at)].second);
                             d.setDefaultSuffix(ext.isEmpty() ? first : ext);
                         });
    }
    if (!request.folder.empty()) d.setDirectory(QString::fromStdString(request.folder));
    if (!request.name.empty()) d.selectFile(QString::fromStdString(request.name));
    if (!request.name_caption.empty())
        d.setLabelText(QFileDialog::FileName, QString::fromStdString(request.name_caption));
    if (!request.accept_caption.empty())
        d.setLabelText(QFileDialog::Accept, QString::fromStdString(request.accept_caption));
    if (open && request.offer_read_only) {
        read_only_ = new QCheckBox(QStringLiteral("Openen als alleen-lezen"), &d);
        add_below(d, read_only_);
    }
}

file_dialog::~file_dialog() = default;

file_choice file_dialog::choice() const
{
    file_choice c;
    const QStringList files = dialog_->selectedFiles();
    if (!files.isEmpty()) c.path = files.front().toStdString();
    const std::string chosen = dialog_->selectedNameFilter().toStdString();
    const auto at = std::find(filters_.begin(), filters_.end(), chosen);
    c.filter = at == filters_.end() ? 1 : static_cast<int>(at - filters_.begin()) + 1;
    c.read_only = read_only_ && read_only_->isChecked();
    return c;
}

std::optional<file_choice> file_dialog::run()
{
    if (dialog_->exec() != QDialog::Accepted) return std::nullopt;
    return choice();
}

} // namespace ui

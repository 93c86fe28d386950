#pragma once
// `frmkeuringsplanverklaring`, the modal form of one code list of the site inspector's
// plan: "Frequentie" edits planfreq, any other argument planvers. Every change is written
// to the table at once.

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class frmkeuringsplanverklaring : public QDialog
{
    Q_OBJECT
public:
    // Opens the list's table from `data_folder` in `s` when it is not open there yet.
    frmkeuringsplanverklaring(xbase::session& s, const std::filesystem::path& data_folder,
                              const std::string& list, QWidget* parent = nullptr);

    // "Nieuw": a row with the code "Nieuw" becomes the last, current entry.
    void nieuw();
    // "Verwijder": the entry at the same place becomes current, or the last one.
    void verwijder();
    // The entries as "code|explanation", and the current one's index (-1 none).
    std::vector<std::string> entries() const;
    int current() const;

    QTableWidget* lstCodes = nullptr;
    QLineEdit *txtCode = nullptr, *txtOmschr = nullptr;
    QPushButton *cmdNieuw = nullptr, *cmdVerwijder = nullptr, *cmdSluit = nullptr;

private:
    void fill(int current);
    void show_row();
    void store(const char* field, QLineEdit* box);
    xbase::table& codes();

    xbase::session& s_;
    std::string alias_;
    std::vector<long> rows_;
};

} // namespace tarnok

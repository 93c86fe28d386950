#pragma once
// `frmZoek` ("Zoeken en vervangen"): the modeless search dialog of the active document
// window, with its search, replace and go-to pages. It works on one window at a time and
// turns to another when that one is activated (`turn_to`).

#include <QWidget>

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarnok {

class frmbestek;

class frmzoek : public QWidget
{
public:
    // `action`: "Z" search, "V" replace, "G" go to; `zoek_vervang` the last replacement.
    frmzoek(frmbestek& window, const std::string& action = "Z",
            const std::string& zoek_vervang = {}, QWidget* parent = nullptr);

    void zoeken();
    void vervangen();
    void vulcombos();
    void turn_to(frmbestek& window);

    QTabWidget* pageframe = nullptr;
    QLineEdit* txtzoek = nullptr;  // search page
    QLineEdit* txtzoek2 = nullptr; // replace page, the same text
    QLineEdit* txtvervang = nullptr;
    QRadioButton* optcursor = nullptr;
    QRadioButton* optbegin = nullptr;
    QRadioButton* optcursor2 = nullptr;
    QRadioButton* optbegin2 = nullptr;
    QRadioButton* optpost = nullptr;
    QRadioButton* optbepaling = nullptr;
    QRadioButton* optparagraaf = nullptr;
    QComboBox* cbobestekspost = nullptr;
    QComboBox* cbobepaling = nullptr;
    QComboBox* cboparagraaf = nullptr;
    QPushButton* cmdvervangen = nullptr;

private:
    bool from_beginning() const;
    void set_from_beginning(bool on);
    void replace_page_allowed();

    frmbestek* window_;
};

} // namespace tarnok

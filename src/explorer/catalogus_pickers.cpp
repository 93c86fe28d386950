// The explorer window made as a modal picker: what OK hands back, and the explorer it
// covered shown again when it closes.

#include "explorer/catalogus.h"
#include "explorer/lstzoeken.h"
#include "explorer/oletree2.h"
#include "platform/commandbar/command_bars.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarnok {

void catalogus::make_picker(picker kind, catalogus* explorer)
{
    picker_ = kind;
    hoofdcode_.clear();
    hidelookup = true;
    catform = explorer;
    setObjectName(kind == picker::modal ? "frmCatalogusModal" : "frmCatalogusModalTree");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    if (kind == picker::tree && !prompt_) {
        prompt_ = new QLabel("Kies de beginpositie in het bestek", centralWidget());
        prompt_->setObjectName("lblZoekTekst");
        prompt_->setProperty("prompt", prompt_->text());
        static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, prompt_);
    }
    initcbm();
    selector_->setEnabled(false);
    if (kind == picker::tree)
        if (commandbar::toolbar* bar = bars_->find_toolbar("cmdBar"))
            for (QAction* a : bar->widget()->actions())
                if (bar->widget()->widgetForAction(a) == selector_) a->setVisible(false);
}

std::vector<std::string> catalogus::picker_parameters(const std::vector<std::string>& params)
{
    if (params.size() != 2) return params;
    struct mode_t
    {
        const char* mode;
        const char* source;
        const char* prompt;
    };
    static const mode_t modes[] = {
        {"hoofdcode", "cat", "Kies een andere hoofdcode:"},
        {"printbegin", "aktieve bestek", "Kies beginpositie voor het afdrukken:"},
        {"printeinde", "aktieve bestek", "Kies eindpositie voor het afdrukken:"},
        {"medew", "medew", "Kies een medewerker:"},
        {"machine", "machine", "Kies een machine:"},
        {"project", "project", "Kies een project:"},
        {"tari", "tari", "Kies een tarief:"},
        {"werksrt", "werksrt", "Kies een werksoort:"},
        {"uitv", "uitv", "Kies een ploeg:"},
    };
    std::string source = params[1];
    std::string prompt = "Maak een keuze:";
    for (const mode_t& m : modes)
        if (params[1] == m.mode) {
            source = m.source;
            prompt = m.prompt;
        }
    if (prompt_) {
        prompt_->setProperty("prompt", QString::fromStdString(prompt));
        prompt_->setText(QString::fromStdString(prompt));
    }
    return {params[0], source};
}

std::string catalogus::picker_result()
{
    const std::string alias = tree_->currentalias;
    treeview::node* n = tree_->selected();
    if (active_page() == 2) {
        const std::string code =
            results_->column(3).empty() ? results_->column(1) : results_->column(3);
        // A tariff in the shape of its node's tag (the set, then the number), which the
        // tariff box cuts its code from, whichever page it was picked on.
        if (alias == "TARI") {
            const std::string tag =
                text::str(text::val(results_->column(4)), 6) + text::alltrim(results_->column(3));
            return picker_ == picker::modal ? text::alltrim(results_->column(5)) + tag : tag;
        }
        if (picker_ == picker::tree) return text::alltrim(code) + "    " + results_->column(2);
        if (alias == "CAT") return results_->column(1) + " ";
        if (alias == "WERKSRT" || alias == "REKEN")
            return text::alltrim(results_->column(1)) + "    " + results_->column(2);
    }
    if (alias == "TARI")
        return picker_ == picker::modal ? tree_->getparentnivo(n) + oletree2::tag(n)
                                        : oletree2::tag(n);
    if (picker_ == picker::tree && alias.rfind("BESTEK", 0) == 0) return oletree2::key(n);
    return oletree2::text(n);
}

void catalogus::take_place_of(catalogus* explorer)
{
    // OK answers only with a node chosen, on the search page too: when the start value chose
    // none, the first node is, as a tree chooses it once it has the focus.
    if (!tree_->selected() && tree_->topLevelItem(0)) tree_->select(tree_->topLevelItem(0));
    catform = explorer;
    if (!explorer) return;
    setGeometry(explorer->geometry());
    explorer->hide();
    if (picker_ == picker::modal && explorer->deficodes_->isVisible())
        explorer->deficodes_->setEnabled(false);
}

void catalogus::picker_closed()
{
    if (!catform) return;
    hide();
    catform->show();
    catform->deficodes_->setEnabled(true);
    catform = nullptr;
}

} // namespace tarnok

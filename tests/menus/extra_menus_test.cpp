#include "menus/extra_menus.h"

#include "gui_app.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using tarnok::extra_menu_env;
using tarnok::kelm;
using tarnok::stamgegevens_menu_env;

// "|" marks an item that begins a group; a popup's entries follow in brackets.
std::string names(const commandbar::item& i)
{
    std::string out = std::string(i.begin_group() ? "|" : "") + i.name();
    if (!i.items().empty()) {
        out += "[";
        bool first = true;
        for (const auto& sub : i.items()) {
            out += (first ? "" : " ") + names(*sub);
            first = false;
        }
        out += "]";
    }
    return out;
}

std::string names(const commandbar::pad* p)
{
    if (!p) return "no pad";
    std::string out;
    for (const auto& i : p->items())
        out += (out.empty() ? "" : " ") + names(*i);
    return out;
}

class extra_menus_test : public testing::Test, with_gui
{
protected:
    std::unique_ptr<kelm> build(bool may_modify, stamgegevens_menu_env master,
                                extra_menu_env extra = {})
    {
        tarnok::kelm_env e;
        e.switches = [may_modify] {
            tarnok::kelm_switches s;
            s.stamgegevenswijzigen = may_modify;
            return s;
        };
        auto k = std::make_unique<kelm>(window, e);
        master.data_folder = data.path().toStdString();
        tarnok::add_stamgegevens_menu(*k, master);
        extra.document_active = [this] { return document_active; };
        tarnok::add_extra_menu(*k, extra);
        k->initmenu();
        return k;
    }
    void data_files(std::initializer_list<const char*> files)
    {
        for (const char* f : files)
            std::ofstream(data.filePath(f).toStdString()) << "";
    }

    QMainWindow window;
    QTemporaryDir data;
    bool document_active = false;
};

TEST_F(extra_menus_test, the_master_data_items_follow_the_roles_switches_and_tables)
{
    const std::string head = "mnuElementen mnuCalcsets mnuNivos mnuPrijsIndexen mnuWerksoorten "
                             "mnuTariefsoorten ";
    const std::string plans = "|mnuRR |mnuVG mnuKD mnuKO ";
    const std::string tail = "|mnuKostenplaatsen mnuKostensoorten";
    const struct
    {
        const char* why;
        bool may_modify;
        stamgegevens_menu_env env;
        std::initializer_list<const char*> files;
        std::string items;
    } cases[] = {
        {"no right to modify: no pad", false, {}, {"project.dbf"}, "no pad"},
        {"nothing in the data folder", true, {}, {}, head + plans + tail},
        {"supplier prices per element: suppliers in the first group only",
         true,
         {.levprijzen = true},
         {"reken.dbf", "project.dbf"},
         head + "mnuLeveranciers " + plans + "|mnuProjecten " + tail},
        {"machines alone begin the post-calculation group",
         true,
         {},
         {"machine.dbf", "reken.dbf"},
         head + plans + "|mnuMachines mnuLeveranciers " + tail},
        {"all three tables",
         true,
         {},
         {"project.dbf", "medew.dbf", "Machine.DBF"},
         head + plans + "|mnuProjecten mnuMedewerkers mnuMachines " + tail},
        {"the outside safety library makes a popup",
         true,
         {},
         {"vgaboma31.dbf"},
         head + "|mnuRR |mnuVG[mnuVGEigen mnuVGAboma] mnuKD mnuKO " + tail},
        {"administrator with registration forms, and the ERP customer",
         true,
         {.isbeheerder = true, .isregistratie = true, .issap = true},
         {},
         head + plans + "|mnuReg |mnuBO " + tail},
        {"registration forms need the administrator",
         true,
         {.isregistratie = true},
         {},
         head + plans + tail},
    };
    for (const auto& c : cases) {
        QTemporaryDir fresh;
        data.swap(fresh);
        data_files(c.files);
        auto k = build(c.may_modify, c.env);
        EXPECT_EQ(names(k->omenupad(5)), c.items) << c.why;
    }
}

TEST_F(extra_menus_test, the_vg_item_and_the_registration_forms_run_their_commands)
{
    auto k = build(true, {.isbeheerder = true, .isregistratie = true});
    EXPECT_EQ(k->omenupad(5)->find("mnuVG")->command(), "oapp.startstamvgplan(.f.)");
    const std::string reg = k->omenupad(5)->find("mnuReg")->command();
    EXPECT_EQ(reg, "oapp.doform('bestek1', '" + data.path().toStdString() +
                       "/registratieformulieren.dbf')");
    EXPECT_EQ(k->omenupad(5)->find("mnuElementen")->command(), "oapp.doform('frmelementen2')");
}

TEST_F(extra_menus_test, the_extra_items_follow_the_customer_switches_and_debug)
{
    const std::string before = "|mnuProgramma mnuInstellingenExp mnuInstellingenImp "
                               "|mnuSysteem[|mnuReorg |mnuWpControleren mnuCsKopieren] "
                               "mnuImporteren[|mnuImpZPCalculatie mnuImpLorvik mnuImpXCalcTar "
                               "mnuImpXCalcWp mnuImpHesper mnuImpNRE mnuImpWavin ";
    const std::string after = " |mnuImpIndexRisico] |mnuCsVeranderen";
    const struct
    {
        const char* why;
        extra_menu_env env;
        std::string imports;
    } cases[] = {
        {"plain", {}, "mnuImpElsevierWeb mnuImpArchidat mnuImpIBIS"},
        {"the water company",
         {.isrvld = true},
         "mnuImpRvldTar mnuImpRvldWp mnuImpElsevierWeb mnuImpArchidat mnuImpIBIS"},
        {"ERP customer, no administrator, no start argument",
         {.issap = true, .progparameter = "DE"},
         "mnuImpElsevierWeb mnuImpArchidat mnuImpIBIS"},
        {"ERP customer started with an argument",
         {.issap = true, .progparameter = "TEST"},
         "mnuImpElsevierWeb mnuImpArchidat mnuImpKramel mnuImpIBIS"},
        {"ERP customer's administrator",
         {.issap = true, .isbeheerder = true},
         "mnuImpElsevierWeb mnuImpArchidat mnuImpKramel mnuImpIBIS"},
        {"an administrator without the ERP link",
         {.isbeheerder = true, .progparameter = "TEST"},
         "mnuImpElsevierWeb mnuImpArchidat mnuImpIBIS"},
        {"debug alone brings the catalogue conversion",
         {.debug = true},
         "mnuImpElsevierWeb mnuImpArchidat mnuImpIBIS |mnuImpRaw2010"},
    };
    for (const auto& c : cases) {
        auto k = build(false, {}, c.env);
        EXPECT_EQ(names(k->omenupad(10)), before + c.imports + after) << c.why;
    }
    auto k = build(false, {});
    const commandbar::pad* extra = k->omenupad(10);
    EXPECT_EQ(extra->find("mnuProgramma")->command(), "oapp.doform('frmdefault')");
    EXPECT_EQ(extra->find("mnuProgramma")->caption(), "Eigenschappen van het programma");
    EXPECT_EQ(extra->find("mnuInstellingenExp")->command(), "exp_settings()");
    EXPECT_EQ(extra->find("mnuInstellingenImp")->command(), "imp_settings()");
    EXPECT_EQ(extra->find("mnuImporteren")->find("mnuImpLorvik")->command(),
              "oapp.doform('frmimporteermisset', 'LorvikTarieven')");
    EXPECT_EQ(extra->find("mnuImporteren")->find("mnuImpZPCalculatie")->caption(),
              "Z&&P Tarnok Stamgegevens...");
}

TEST_F(extra_menus_test, the_refresh_follows_whether_a_document_window_is_active)
{
    auto k = build(false, {});
    const commandbar::pad* extra = k->omenupad(10);
    for (bool active : {true, false, true}) {
        document_active = active;
        k->menusvisible(active);
        EXPECT_EQ(extra->find("mnuImporteren")->enabled(), !active);
        EXPECT_EQ(extra->find("mnuSysteem")->enabled(), !active);
        EXPECT_EQ(extra->find("mnuCsVeranderen")->visible(), active);
        EXPECT_TRUE(extra->find("mnuProgramma")->enabled()) << "other items are not touched";
    }
    // The states stay until the builder next shows or hides the document pads.
    document_active = false;
    EXPECT_FALSE(extra->find("mnuImporteren")->enabled());
}

} // namespace

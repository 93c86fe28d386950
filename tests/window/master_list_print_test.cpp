// The print of the plans' master-data windows as the program wires it: the window's print
// reaches `maakrapportbasis` of the hidden `frmafdrukken` that `loadfrmafdrukken` makes from
// the factory "viewpro", whose preview shows the list maximised; closing it releases the
// window, and the next print makes a new one.

#include "window_fixture.h"

#include "../platform/printsurface/pdf_tools.h"
#include "menus/kelm.h"
#include "plans/forms/frmkeuringsplan.h"
#include "plans/forms/frmvgplan.h"
#include "print/dialog/forms/viewpro.h"
#include "program/parts/plans.h"
#include "program/parts/print_dialog.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace window_test;

// What the preview showed while it was open.
struct preview_seen
{
    tarnok::viewpro* window = nullptr;
    bool hidden_instance = false, maximised = false;
    int pages = 0;
    std::string text;
};

class master_list_print : public window_fixture
{
protected:
    void SetUp() override
    {
        window_fixture::SetUp();
        data_ = own_data_folder("data");
        app_->global->vsview = true;
        tarnok::kelm_env env;
        env.run = [this](const std::string& c) { app_->commands().run(c); };
        menus_ = std::make_unique<tarnok::kelm>(*window_, env);
        tarnok::goKelm = menus_.get();
        tarnok::register_print_dialog(*app_);
        tarnok::register_plans(*app_);
    }
    void TearDown() override
    {
        window_fixture::TearDown();
        tarnok::goKelm = nullptr;
        menus_.reset();
        files::set_data_folder(SAMPLE_DATA_DIR);
    }

    template <class form> form* opened(const std::string& name)
    {
        app_->doform(name, {});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<form*>(w)) return f;
        return nullptr;
    }

    // `print` run while a watch waits for the modal preview, reads it and closes it.
    preview_seen print_watched(const std::function<void()>& print)
    {
        preview_seen seen;
        auto* watch = new QTimer;
        watch->setInterval(20);
        QObject::connect(watch, &QTimer::timeout, [&, watch] {
            auto* v = qobject_cast<tarnok::viewpro*>(QApplication::activeModalWidget());
            if (!v) return;
            watch->stop();
            seen.window = v;
            seen.hidden_instance = v == app_->frmafdrukken.data();
            seen.maximised = v->isMaximized();
            tarnok::vsview& surface = v->run().job().printcontrol;
            seen.pages = surface.totalpages();
            const fs::path pdf = root_ / "list.pdf";
            if (surface.savepdf(pdf.string(), "", "").empty())
                seen.text =
                    pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
            v->run_command("sluiten");
        });
        watch->start();
        print();
        delete watch;
        return seen;
    }

    bool frmafdrukken_open() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().toUpper() == "FRMAFDRUKKEN") return true;
        return false;
    }

    fs::path data_; // a copy of the sample data in the test's own folder
    std::unique_ptr<tarnok::kelm> menus_;
};

TEST_F(master_list_print,
       the_inspection_window_prints_its_points_in_a_new_hidden_preview_each_time)
{
    auto* w = opened<tarnok::frmkeuringsplandirectie>("frmkeuringsplandirectie");
    ASSERT_NE(w, nullptr);
    const preview_seen first = print_watched([&] { w->run("cmdprint"); });
    ASSERT_NE(first.window, nullptr) << "no preview shown";
    EXPECT_TRUE(first.hidden_instance);
    EXPECT_TRUE(first.maximised);
    EXPECT_EQ(first.pages, 1);
    EXPECT_NE(first.text.find("Bladnr. 1 van 1"), std::string::npos) << first.text;
    EXPECT_NE(first.text.find("Controle van de uitzetting"), std::string::npos) << first.text;
    EXPECT_NE(first.text.find("Keuring van de asfaltverharding"), std::string::npos) << first.text;
    EXPECT_NE(first.text.find("3130"), std::string::npos) << first.text;
    // Closed: released, and no window of that name is left to stop the next one.
    EXPECT_EQ(app_->frmafdrukken.data(), nullptr);
    EXPECT_FALSE(frmafdrukken_open());

    const preview_seen second = print_watched([&] { w->run("cmdprint"); });
    ASSERT_NE(second.window, nullptr) << "the second print showed nothing";
    EXPECT_TRUE(second.hidden_instance);
    EXPECT_NE(second.text.find("Controle van de uitzetting"), std::string::npos);
    EXPECT_FALSE(frmafdrukken_open());
}

TEST_F(master_list_print, the_risk_library_prints_an_empty_numbered_preview)
{
    auto* w = opened<tarnok::frmVGPlan>("frmvgplan3");
    ASSERT_NE(w, nullptr);
    const preview_seen seen = print_watched([&] { w->run("cmdprint"); });
    ASSERT_NE(seen.window, nullptr) << "no preview shown";
    EXPECT_TRUE(seen.hidden_instance);
    EXPECT_TRUE(seen.maximised);
    EXPECT_EQ(seen.pages, 1);
    EXPECT_NE(seen.text.find("Bladnr. 1 van 1"), std::string::npos) << seen.text;
    EXPECT_EQ(seen.text.find("Grondwerk"), std::string::npos) << seen.text;
}

} // namespace

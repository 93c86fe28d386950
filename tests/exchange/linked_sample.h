#pragma once
// The sample document open as its window opens it, for the quantity link: the document in
// its own session, the settings read from it, and the window's calculation engine over the
// sample's master tables, noting each quantity it is handed and each recalculation before
// it carries them out. Links are made as F3 on a quantity cell makes them: the workbook's
// names list, a name chosen, that link read at once.

#include "tests/app/qt_app.h"
#include "tests/app/sample_data_lock.h"

#include "calc/calc.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "exchange/forms/rangenames.h"
#include "exchange/forms/workbook_link.h"
#include "masterdata/data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace link_test {

class recording_engine : public tarnok::calc
{
public:
    using tarnok::calc::calc;
    using tarnok::calc::recalcall;
    void sethoeveelheid(xbase::table& t, double old, double q, const std::string& typed) override
    {
        carried.push_back(text::rtrim(t.get("indicatief").as_string()) + " " +
                          text::alltrim(text::str(old, 12, 2)) + ">" +
                          text::alltrim(text::str(q, 12, 2)));
        tarnok::calc::sethoeveelheid(t, old, q, typed);
    }
    void recalcall() override
    {
        ++recalculated;
        tarnok::calc::recalcall();
    }
    std::vector<std::string> carried;
    int recalculated = 0;
};

// Runs `step` on the next modal dialog once it shows.
inline void on_modal(std::function<void(QWidget&)> step)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            step(*w);
        }
    });
    timer->start(20);
}

class linked_sample
{
public:
    // The sample's rows: item 010010 (1250 m3) with two build-up lines, 010020 (300) and
    // 010030 (80).
    explicit linked_sample(const std::filesystem::path& root) : data_(root / "data")
    {
        test_application();
        copy_sample_data(data_);
        copy_sample_files("voorbeeld", root, "voorbeeld");
        host_.alias = "doc";
        host_.original = (root / "voorbeeld.bst").string();
        host_.temporary = (root / "voorbeeld").string();
        xbase::table& t =
            s_.open(root / "voorbeeld.bst", host_.alias, {.mode = xbase::open_mode::exclusive});
        t.set_order(tarnok::document::tag_zp1);
        tarnok::document_settings ds;
        ds.data_folder = data_;
        locals_ = std::make_unique<tarnok::locals>(s_, host_, ds);
        locals_->Init();
        master_ = std::make_unique<tarnok::data>(s_, data_);
        tarnok::calc_settings cs;
        cs.data_folder = data_;
        engine = std::make_unique<recording_engine>(s_, host_.alias, *locals_, *master_, cs);
        document = &s_.select(host_.alias);
    }
    ~linked_sample()
    {
        engine.reset();
        master_.reset();
        locals_.reset();
        s_.close_all();
    }

    // The record of the item's quantity row (`line` 1) or of its `nth` build-up line.
    long quantity_row(const std::string& item) { return record(item + "00", 1, 0); }
    long build_up_line(const std::string& item, int nth) { return record(item + "CC", 1, nth); }

    // The link the user makes: F3 on the row `recno`, the name `name` chosen in the list.
    bool link(tarnok::cusexcel& l, long recno, const std::string& name)
    {
        on_modal([name](QWidget& w) {
            auto& form = dynamic_cast<tarnok::rangenames&>(w);
            const auto found =
                form.lstNames->findItems(QString::fromStdString(name), Qt::MatchFixedString);
            if (!found.isEmpty()) form.lstNames->setCurrentItem(found[0]);
            form.cmdOK->click();
        });
        document->go(recno);
        return l.choose_name(*document);
    }

    std::string name_of(long recno)
    {
        document->go(recno);
        return text::alltrim(document->get("excelname").as_string());
    }
    double quantity(long recno)
    {
        document->go(recno);
        return document->get("hoeveelhd").as_number();
    }

    xbase::session& session() { return s_; }

    std::unique_ptr<recording_engine> engine;
    xbase::table* document = nullptr;

private:
    long record(const std::string& key, double line, int nth)
    {
        xbase::table& t = *document;
        int seen = 0;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "23" &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == line && seen++ == nth)
                return t.recno();
        ADD_FAILURE() << "no row " << key << " " << line;
        return 0;
    }

    std::filesystem::path data_;
    xbase::session s_;
    tarnok::fixed_document_host host_;
    std::unique_ptr<tarnok::locals> locals_;
    std::unique_ptr<tarnok::data> master_;
};

} // namespace link_test

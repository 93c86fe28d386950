#pragma once
// A new day report of a document window as a user makes one: the administration's new
// report opens the real report window, the date is typed in its date field and the window
// closed with OK. The questions on the way (the bestek made definitive, a fixed period's
// message) are the caller's to answer. Where the window would not open (no start of work
// in the properties), what its OK does on a date, without the window.

#include "admin/day_report.h"
#include "admin/forms/frminvoerweekrapport.h"
#include "grid/document_window.h"
#include "platform/text/date.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace window_test {

// The report on `on`; false when the window did not open or its OK did not close it (then
// it is cancelled).
inline bool reported_in_window(tarnok::frmbestek& w, text::date on)
{
    bool confirmed = false;
    QTimer::singleShot(0, [on, &confirmed] {
        auto* d = dynamic_cast<tarnok::FRMINVOERWEEKRAPPORT*>(QApplication::activeModalWidget());
        if (!d) return;
        d->txtDatum->setText(QString::fromStdString(on.dmy()));
        d->datum_ingevoerd();
        d->cmdOK->click();
        confirmed = !d->isVisible();
        if (!confirmed) static_cast<QDialog*>(d)->reject();
    });
    w.grid().getadmi().nieuwdagrapport();
    return confirmed;
}

// The report window's OK on `on` with nothing typed: the day's texts stored as loaded
// (a day record made when missing, unless a fixed period holds it), `on` the report day.
inline void report_day_confirmed(tarnok::frmbestek& w, text::date on)
{
    xbase::table& a = w.session().get(w.name() + "admi");
    tarnok::admi& object = w.grid().getadmi();
    tarnok::confirm_report(
        w.window_locals(), a, on, tarnok::load_dagrapport(a, on),
        [&object](text::date d) { return object.istermijnlocked(d.dtos(), "notalk"); });
    w.session().select(w.name());
}

} // namespace window_test

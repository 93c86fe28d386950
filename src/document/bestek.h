#pragma once
// `bestek`, the content object of a document window (its own subsystem builds the
// rest): the one interface that grid, columns, window and exchange call it through.
// The instruction rows and the change post of a notice are built here
// (`instruction_rows`); the subsystem's implementation forwards to them.

#include "document/catalogue_version.h"
#include "document/document_host.h"
#include "platform/xbase/session.h"

#include <string>

namespace tarnok {

class bestek
{
public:
    virtual ~bestek() = default;
    // Without `selected_table` on the window's document table, with it on the table
    // selected at the call (a print line table, pasted rows).
    virtual void addaanwijzingen(bool selected_table = false) = 0;
    virtual void removeaanwijzingen(bool selected_table = false) = 0;
    virtual void insertnotawijzigingstekst() = 0;
    // Copies the text lines of the current variation form over the other two; nothing
    // here, the content object does it.
    virtual void gelijk60() {}
    // `removedeficodes`: the offered deficode choices (part-"23" rows with `defisel` 2)
    // deleted and `defisel` 0 everywhere, or on the current row's item only;
    // `adddeficodes`: the catalogue's choices offered for all items or the current one.
    // Nothing here; the content object does them.
    virtual void removedeficodes(bool /*current_item*/ = false) {}
    virtual void adddeficodes(bool /*current_item*/ = false) {}
    // `kopregelcode`: the key and caption of a part's header lines (with `footer`, the
    // footer lines of part "03"); other parts leave both as the caller put them.
    virtual void kopregelcode(const std::string& /*part*/, std::string& /*key*/,
                              std::string& /*caption*/, bool /*footer*/ = false)
    {
    }
    // `checktitles`: the missing chapter and paragraph head rows of a part-"30"
    // provision added; nothing here, the window adds them (`frmbestek::checktitles`).
    virtual void checktitles(const std::string& /*indicatief*/) {}
    // Brings the framework-agreement status of the items up to date.
    virtual void zetraamovereenkomststatus() {}
    // An attached document printed by the program of its kind on the printer (with
    // `registratie` a registration form); nothing here, the plans object prints it.
    virtual void documentafdrukken(const std::string& /*file*/, bool /*registratie*/,
                                   const std::string& /*printer*/)
    {
    }
    // True (and said) when a post number occurs twice.
    virtual bool checkdubbeleposten() { return false; }
    // `bestek.splitsvrijepost`: the current record split at the screen line being edited
    // (the rest of its text moves to a new record after it, which becomes current);
    // false, changing nothing, here; the content object splits it.
    virtual bool splitsvrijepost() { return false; }
    // The item calls below answer false and change nothing here; the content object makes
    // them. `addtussenhoofd`: a heading of that number added at its place.
    virtual bool addtussenhoofd(const std::string& /*number*/) { return false; }
    // `insertbestekspost`: the item built anew from the catalogue with its main code (its
    // text and the deficodes the settings select); false when refused, after saying why.
    virtual bool insertbestekspost(const std::string& /*item*/, const std::string& /*code*/,
                                   const std::string& /*tekst*/)
    {
        return false;
    }
    // `setcodehvh`: the settlement code of every row of the item.
    virtual bool setcodehvh(const std::string& /*item*/, const std::string& /*code*/)
    {
        return false;
    }
    // `legeregelsinvoegen`: the filler rows generated again; `setbedrijfsonderdeel`: the
    // current item takes over its company unit; `showdeficodes`: the explorer on the
    // deficode choice of the current row's item. Nothing here; the content object does it.
    virtual void legeregelsinvoegen() {}
    virtual void setbedrijfsonderdeel() {}
    virtual void showdeficodes() {}
    // Versions of a registration form (by its form code): `formulierversie` the current
    // one, or with `last` the newest; `formuliervastleggen` freezes the form's content
    // (without a new version when asked); `formulierophalen` brings a version back.
    // Here a form has the one version 1 and nothing changes; the plans object keeps them.
    virtual int formulierversie(const std::string& /*form*/, bool /*last*/) { return 1; }
    virtual void formuliervastleggen(const std::string& /*form*/, bool /*no_new_version*/) {}
    virtual void formulierophalen(const std::string& /*form*/, int /*version*/) {}
    // The content operations the window's keys and mouse reach; each does nothing here,
    // the content object (items, paragraphs) and the plans object (provisions, plan and
    // registration-form rows) do them.
    virtual void addbestekspost() {}
    virtual void selecteerdeficode() {}
    virtual void postklappen() {}
    virtual void insertparagraaf(const std::string& /*part*/) {}
    virtual void addbepaling() {}
    virtual void addkpregel() {}
    virtual void addvgplanregel() {}
    virtual void addregistratiemeerminder() {}
    virtual void addregistratieoverdracht() {}
    virtual void addregistratietekening() {}
    // `addvgplanknelpunt`: a risk of the library open as `vgplan` added to the item (with
    // its phase); nothing here, the content object adds it.
    virtual void addvgplanknelpunt(const std::string& /*risk*/, const std::string& /*item*/,
                                   const std::string& /*text1*/, const std::string& /*text2*/,
                                   int /*width*/, const std::string& /*phase*/ = {})
    {
    }
    // `addvgplan`: the risks the libraries link to the item's main code added to the item
    // (its key without the position), from the outside ("1"), the own ("2") or both ("3")
    // libraries, and for a code both link by precedence; nothing here, the plans object
    // adds them.
    virtual void addvgplan(const std::string& /*main*/, const std::string& /*item*/,
                           const std::string& /*text1*/ = {}, const std::string& /*text2*/ = {},
                           const std::string& /*source*/ = {},
                           const std::string& /*precedence*/ = {})
    {
    }
    // The delete command's plan rows: a safety-and-health risk, an inspection point, a
    // registration-form row, a note; nothing here, the plans object deletes them.
    virtual void delvgplanregel() {}
    virtual void delkeuringspunt() {}
    virtual void delregistratieregel() {}
    virtual void aantekeningwissen() {}
    // `versiehoofdcode`: the catalogue's version letter of a main code (see
    // `catalogue_version`); the item line prints a "V" code as its group and "9999".
    virtual std::string versiehoofdcode(xbase::session& s, const std::string& hoofdcode) const
    {
        return catalogue_version(s, hoofdcode);
    }
};

// The standards body's instruction rows (part "23", `code_aanw` "A"), shown under the
// item and deficode lines they belong to and never saved, and the change post of an
// item in a notice of information.
class instruction_rows : public bestek
{
public:
    // `catalogue`: alias of the open RAW catalogue of the document's year, with tag
    // cat_a over its instruction rows.
    instruction_rows(xbase::session& s, document_host& host, std::string catalogue);

    // Removes the instruction rows first, so adding never doubles them; reuses free
    // rows. Keeps the table's current row and filter.
    void addaanwijzingen(bool selected_table = false) override;
    // Turns every instruction row into a free row and leaves the current row on the
    // nearest row above that is none.
    void removeaanwijzingen(bool selected_table = false) override;
    // Adds the change post (notice key "0") of the current row's item when it has none,
    // and opens its text for typing; otherwise says "Geen vrij bestekspostnummer
    // gevonden.".
    void insertnotawijzigingstekst() override;

private:
    xbase::table& table_for(bool selected_table);

    xbase::session& s_;
    document_host& host_;
    std::string catalogue_;
};

} // namespace tarnok

#pragma once
// What the matching dialog `frmmatch` shows and does, without widgets: the document's
// current item, the items of the library of reference documents (`bibnamen`, `bibdata` in
// the data folder) with the same main code and their build-up, the work packages of the
// master data that begin with it and their components, and taking one of them over into
// the item. Library documents are kept by id, any id; the unpacked copies of container
// documents and the scratch table `__tmp__` are removed when the object goes.

#include "platform/xbase/session.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tarnok {

class calc;
class master_data;

// What matching asks of the document window.
class match_host
{
public:
    virtual ~match_host() = default;
    // `checkkopiebuffer` of the window: the copy buffer completed against `source`.
    virtual void checkkopiebuffer(const std::string& source, int year) = 0;
    // The copy buffer pasted into the current item as the window's paste does, the line
    // editor's paste question off meanwhile.
    virtual bool paste() = 0;
    // The scroll bar set to the current record and the window repainted.
    virtual void show_current() = 0;
};

struct match_settings
{
    std::filesystem::path data_folder, temp_folder;
    bool zip = false;          // documents are containers: read from unpacked copies
    bool extelementnr = false; // component numbers shown from their sixth character
};

// The shown item; all empty when there is none.
struct match_item
{
    std::string postnr, romptekst, hoofdcode, deficode, hoeveelhd;
};

// A document of the library: `readable` the table read (a container's scratch copy),
// `location` the document as the library lists it.
struct library_document
{
    std::string readable, location;
};

struct reference_candidate
{
    long id = 0;
    // `path` the table read (a container's scratch copy), `location` the document as the
    // library names it, `bestek` the name shown.
    std::string path, location, bestek, post, omschrijving, eenheid, hoeveelheid, prijs, bedrag, exact;
};

// A line of a build-up list; `package`: drawn in the work-package colour.
struct build_up_row
{
    std::string nummer, omschrijving, eenheid, productie, hoeveelheid, prijs, bedrag;
    bool package = false;
};

struct package_candidate
{
    double calcset = 0;
    std::string level, calculatieset, nummer, omschrijving;
};

struct component_row
{
    std::string nummer, omschrijving, eenheid, prod_kader, productie, prijs, deelprijs;
};

class match_candidates
{
public:
    // Reads the library: the page of reference documents is usable when `bibdata` has a
    // row; each listed document's readable table is found (unpacked when containers).
    match_candidates(xbase::session& s, std::string alias, calc& engine, master_data& data,
                     match_host& host, match_settings settings);
    ~match_candidates();
    match_candidates(const match_candidates&) = delete;
    match_candidates& operator=(const match_candidates&) = delete;

    bool library() const noexcept { return library_; }
    // A library document by id; both paths empty when there is none.
    library_document document(long id) const;

    // To the current (0), next (1) or previous (-1) item; past the ends the item stays.
    void ganaarpost(int step);
    // The current row's item read afresh.
    const match_item& zetpostinfo();
    const match_item& item() const noexcept { return item_; }

    std::vector<reference_candidate> references();
    std::vector<build_up_row> reference_build_up(const reference_candidate& c) const;
    std::vector<package_candidate> packages() const;
    std::vector<component_row> components(const package_candidate& c) const;

    // The build-up of a reference item copied into the shown item; false when nothing was
    // pasted.
    bool tarievenovernemen(long id, const std::string& post);
    // The element inserted as a work package of the shown item.
    void take_package(const package_candidate& c);

private:
    void remove_scratch();

    xbase::session& s_;
    std::string alias_;
    calc& engine_;
    master_data& data_;
    match_host& host_;
    match_settings settings_;
    bool library_ = false;
    std::map<long, library_document> documents_;
    std::vector<std::string> copies_;
    match_item item_;
};

// The deficode of an item: "000000" with each row's content, its zeros removed, written at
// the position that the first digit of its position code names. (position, content) pairs.
std::string match_deficode(const std::vector<std::pair<std::string, std::string>>& rows);

} // namespace tarnok

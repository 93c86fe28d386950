#pragma once
// A document window as a print job sees it, with fixed answers: a stand-in for the tests of
// the engine and the preview's run, whose subject is what they do with these answers. The
// program's host is the document window (frmbestek), which answers besides, and this double
// does not: the document's settings through `document_values_of` over its locals (here `v`
// as set), the program-wide switches and the grid's scale, `versiehoofdcode` and
// `print_bestek` of its content object, `print_locals`, the memo window, the duplicate check
// and the cost master data. A test of a bestek's pages as the user sees them prints through
// `opened_bestek::print_window` instead.

#include "print/engine/print_host.h"

namespace tarnok {

struct host_double : print_host
{
    std::string file = "D:\\werk\\dijk.bst";
    std::string font = "Arial";
    print_document_values v;
    xbase::session* session = nullptr;
    std::string alias;
    calc_interface* engine = nullptr;
    // The engine's clock pinned (yyyymmdd); 0 leaves the real one.
    int today = 0;

    std::string originalfilename() const override { return file; }
    std::string view_font_name() const override { return font; }
    print_document_values values() const override { return v; }
    xbase::session* document_session() const override { return session; }
    std::string document_alias() const override { return alias; }
    calc_interface* calc() const override { return engine; }
    int today_yyyymmdd() const override { return today ? today : print_host::today_yyyymmdd(); }
};

} // namespace tarnok

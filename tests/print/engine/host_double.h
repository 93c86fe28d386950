#pragma once
// A document window as a print job sees it, with fixed answers: a stand-in, as the print
// engine is the subject and asks its host only for these values.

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

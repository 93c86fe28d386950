#pragma once
// The generated estimate as a print job's document window, shared by the report
// benchmarks; the estimate with the bestek's parts is made once per program.

#include "estimate_document.h"
#include "session_host.h"

namespace bench {

struct report_host : tarnok::print_host
{
    estimate_document* d = nullptr;
    std::string originalfilename() const override { return "NIEUW: bench"; }
    std::string view_font_name() const override { return "Arial"; }
    tarnok::print_document_values values() const override
    {
        return tarnok::document_values_of(*d->l);
    }
    xbase::session* document_session() const override { return &d->s; }
    std::string document_alias() const override { return d->host.alias; }
    tarnok::calc_interface* calc() const override { return d->engine.get(); }
    tarnok::locals* print_locals() const override { return d->l.get(); }
};

inline estimate_document& shared_estimate()
{
    static estimate_document d(nullptr, true);
    return d;
}

} // namespace bench

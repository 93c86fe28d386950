#pragma once
// A print job's document window for the report benchmarks: a document table open in a
// session under an alias, with the window's settings when given its locals; and the
// benchmarks' main, offscreen.

#include "print/engine/document_values.h"
#include "print/engine/print_host.h"
#include "platform/xbase/session.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

struct session_host : tarnok::print_host
{
    xbase::session* s = nullptr;
    std::string alias;
    std::string file = "NIEUW: bench";
    // The window's locals; without them a fresh document's start values.
    tarnok::locals* l = nullptr;
    std::string originalfilename() const override { return file; }
    std::string view_font_name() const override { return "Arial"; }
    tarnok::print_document_values values() const override
    {
        return l ? tarnok::document_values_of(*l) : tarnok::print_document_values{};
    }
    xbase::session* document_session() const override { return s; }
    std::string document_alias() const override { return alias; }
    tarnok::locals* print_locals() const override { return l; }
};

inline int run_report_benchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

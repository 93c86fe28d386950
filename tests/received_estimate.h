#pragma once
// A stand-alone estimate as a user gets one: the program makes no empty estimate of its own,
// so it comes from another party's bill read in by the document open (the bill of
// `received_d83`), then started as the window starts a document it read in.

#include "received_d83.h"
#include "started_document.h"

#include <filesystem>
#include <stdexcept>

// The estimate read in at `file`, a working copy (".bst" with its memo and index); the bill
// lies beside it.
inline void received_estimate(const std::filesystem::path& file,
                              const d83_test::bill_writer& bill_of = d83_test::write_bill)
{
    const std::string name = file.stem().string();
    if (d83_test::received_d83(file.parent_path(), SAMPLE_DATA_DIR, name, ".bst", bill_of).empty())
        throw std::runtime_error("the bill was refused");
    started_document::opened_from(file, SAMPLE_DATA_DIR, name + ".d83");
}

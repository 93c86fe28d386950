#pragma once
// The document window as the RAW XML reader sees it, for tests and the benchmark: an alias
// and the locals of a document host that answers plainly.

#include "rawexchange/exchange_context.h"

#include "document/fixed_document_host.h"
#include "document/document_settings.h"
#include "document/locals.h"

#include <filesystem>
#include <string>

namespace rawexchange_test {

class xml_host : public tarnok::fixed_document_host
{
public:
    xml_host() { original = "/tmp/werk.bst"; }
};

class xml_window : public tarnok::raw::exchange_window
{
public:
    xml_window(xbase::session& s, std::string alias, const std::filesystem::path& data)
        : settings_{.data_folder = data, .search = {}}, locals_(s, host_, settings_)
    {
        host_.alias = alias;
    }
    std::string alias() const override { return host_.alias; }
    tarnok::locals& locals() override { return locals_; }
    std::string name() const override { return host_.alias; }
    tarnok::raw::registration registration_values() const override { return {}; }
    void set_registration_values(const tarnok::raw::registration&) override {}

private:
    xml_host host_;
    tarnok::document_settings settings_;
    tarnok::locals locals_;
};

} // namespace rawexchange_test

#pragma once
// The document window as the RAW XML reader sees it, for tests and the benchmark: an alias
// and the locals of a document host that answers plainly.

#include "rawexchange/exchange_context.h"

#include "document/document_host.h"
#include "document/document_settings.h"
#include "document/locals.h"

#include <filesystem>
#include <string>

namespace rawexchange_test {

class xml_host : public tarnok::document_host
{
public:
    std::string alias;
    std::string name() const override { return alias; }
    std::string originalfilename() const override { return "/tmp/werk.bst"; }
    std::string temporyfilename() const override { return {}; }
    bool ischanged() const override { return false; }
    void set_ischanged(bool) override {}
    std::string fontname() const override { return "Arial"; }
    void set_fontname(const std::string&) override {}
    double fontsize() const override { return 9; }
    void set_fontsize(double) override {}
    bool font_installed(std::string_view) const override { return true; }
    void set_uitversie7(bool) override {}
    void sheet_startedit(std::string_view) override {}
    void scm_verversen() override {}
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

#pragma once
// The sample document administered through its properties, and the print copies a
// window makes of it before an administration print: the document as `zp`, its
// administration table as `admi`, in the administration's own session.

#include "tests/app/program/made_administration.h"
#include "tests/app/sample_data_lock.h"
#include "tests/started_document.h"

#include "admin/properties.h"
#include "app/datafolder/index_rebuild.h"
#include "document/print_copies.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tarnok {

// The new document the new-document dialog makes of the data folder's template `stem`
// (".zps") as `folder`/voorbeeld.bst, started as the window starts a new one.
inline void new_document_of(const std::string& stem, const std::filesystem::path& folder,
                            const std::filesystem::path& data)
{
    started_document::new_of_template(stem + ".zps", data, folder / "voorbeeld.bst");
}

// What the administered document is made of: the sample itself (nothing named), the
// new-document dialog's template `templ`, or, for the kinds only another party's package
// makes, `received`, which writes the document table it is given as the program reads the
// client's exchange file in; either then started as the window starts it.
struct document_source
{
    std::string templ;
    std::function<void(const std::filesystem::path&)> received = {};
    document_source() = default;
    document_source(const char* t) : templ(t) {}
    explicit document_source(std::function<void(const std::filesystem::path&)> read)
        : received(std::move(read))
    {
    }
};

// The sample's data folder as `folder`/data and the sample document (or the document
// `made_from` gives) as `folder`/voorbeeld.bst, not yet administered. Unless
// `price_indices`, the data folder lacks the price-index tables, so the properties store no
// risk shares: the administration table holds its header alone.
inline std::unique_ptr<made_administration> sample_document(const std::filesystem::path& folder,
                                                            bool price_indices = false,
                                                            const document_source& made_from = {})
{
    const std::filesystem::path data = folder / "data";
    copy_sample_data(data);
    if (!price_indices)
        for (const char* table : {"stanpl40", "stanpl50"})
            std::filesystem::remove(data / (std::string(table) + ".dbf"));
    if (made_from.received) {
        made_from.received(folder / "voorbeeld.bst");
        started_document::opened_from(folder / "voorbeeld.bst", data, "aangeleverd.rsx");
    } else if (made_from.templ.empty()) {
        copy_sample_files("voorbeeld", folder, "voorbeeld");
    } else {
        new_document_of(made_from.templ, folder, data);
    }
    return std::make_unique<made_administration>(folder / "voorbeeld.bst", data);
}

// The sample document administered through its properties with `edit` typed into them,
// version "definitief".
inline std::unique_ptr<made_administration>
administered_sample(const std::filesystem::path& folder,
                    const std::function<void(admin_info&)>& edit)
{
    auto made = sample_document(folder);
    EXPECT_TRUE(made->properties(2, edit)) << "the properties refused their OK";
    return made;
}

// The print copies `zp` and `admi` of the administered document, as the window's print
// command makes them in the administration; the document selected again.
inline void make_print_copies(made_administration& made, const std::filesystem::path& folder)
{
    document::print_copy_source from;
    from.alias = "doc";
    from.temporary = (folder / "voorbeeld").string();
    from.administration = true;
    from.weeks_per_period = made.settings().admi_wekenpertermijn;
    document::make_print_copies(made.session(), from, index_folders{folder / "data", {}});
    made.session().select("doc");
}

} // namespace tarnok

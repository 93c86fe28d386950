/*
 * Copies an estimate into the document by asking an outside component for its values, all of which
 * arrive as text. The component comes from a factory; when it gives none, or the component refuses
 * the file, the import ends before the document is touched. After that the header values are set,
 * the old rows are deleted and the items are inserted in the component's order, each under its own
 * number or a running one.
 */
#include "exchange/boot_reader.h"

#include "exchange/kpd_read.h"

#include "app/procedures/questions.h"
#include "app/settings/recent_files.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::estimates {

std::unique_ptr<boot_component> make_rawboot()
{
    return nullptr;
}

boot_factory& rawboot_factory()
{
    // One factory for the whole program, returned by reference: what is assigned to it is used by
    // later calls of imp_boot that name no factory.
    static boot_factory f = make_rawboot;
    return f;
}

std::optional<estimate_engine_steps> imp_boot(const estimate_context& c, document_host& window,
                                              tarnok::locals& l, const std::string& file,
                                              const boot_factory& make)
{
    // An empty factory counts as one that makes nothing.
    std::unique_ptr<boot_component> boot = make ? make() : nullptr;
    if (!boot) {
        xakkoord(padnaaminkorten(file, 30) +
                     "\rGWB-begrotingen kunnen op deze computer niet worden ingelezen.",
                 "Openen", 48);
        return std::nullopt;
    }
    if (!boot->importinit(file)) {
        refuse_estimate(file);
        return std::nullopt;
    }
    const std::string description = boot->item("omschrijving");
    const std::string number = text::rtrim(boot->item("besteknummer"));
    const bool raw = text::val(boot->item("raw")) == 1;

    imported_estimate f(c, window, l, "Importeren Boot-begroting");
    f.set_options(true, true);
    f.set_record("03", "000001", description);
    f.set_record("03", "000002", number);
    l.besteknummer = number;
    f.delete_rows([](const std::string& key) { return !text::rtrim(key).empty(); });

    const long count = static_cast<long>(text::val(boot->item("aantalposten")));
    long running = 100000;
    for (long n = 1; n <= count; ++n) {
        f.step(static_cast<double>(n), static_cast<double>(count));
        std::string kind = text::alltrim(boot->postitem(n, "aard"));
        // Raised before the check for an empty number, so a skipped item leaves a gap: items 1 and
        // 3 get 100010 and 100030.
        running += 10;
        const std::string own = text::rtrim(boot->postitem(n, "postnummer"));
        if (own.empty()) continue;
        const std::string item_text = boot->postitem(n, "omschrijving");
        const std::string unit = text::alltrim(boot->postitem(n, "eenheid"));
        const double quantity = number_of(boot->postitem(n, "hoeveelheid"));
        const double price = number_of(boot->postitem(n, "prijs"));
        const double amount = text::round(quantity * price, 2);
        // An empty kind stays empty; an unknown one becomes "N".
        if (!kind.empty() && kind != "V" && kind != "N" && kind != "A") kind = "N";
        std::string item = std::to_string(running);
        if (raw && text::len(own) <= 6) {
            const std::string six = text::padr(own, 6);
            if (six >= "000000" && six <= "999999") {
                item = own;
                // The running number follows an own number ending in "0": after "123450" the next
                // item without a usable number gets 123460.
                if (text::substr(six, 6, 1) == "0") running = static_cast<long>(text::val(six));
            }
        }
        f.insert_item(item, item_text, amount, unit, quantity, kind, "999999", own);
        // The text row holds the whole text.
        xbase::table& t = f.doc();
        kpd::put_text(t, "tekst", item_text);
        if (t.has_field("tekstrtf")) kpd::put_text(t, "tekstrtf", item_text);
    }
    f.to_first_item();
    f.finish();
    return std::move(f.engine);
}

} // namespace tarnok::estimates

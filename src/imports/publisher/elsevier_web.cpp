#include "imports/publisher/elsevier_web.h"

#include "app/procedures/login_question.h"
#include "app/procedures/questions.h"
#include "imports/publisher/publisher_imports.h"
#include "platform/files/lookup.h"
#include "platform/tarnoknet/reed_product.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/zip/any_archive.h"

#include <QTemporaryDir>

#include <optional>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

const std::string product(cost_data_product);

void note(const std::string& text)
{
    ui::current().notice(text);
}

// Steps up to the unpacked archive: an error text, empty when the work folder holds it.
std::string fetch_products(const elsevierweb_settings& web, const fs::path& folder,
                           const std::string& name, const std::string& password,
                           tarnoknet::reed_product_info& info)
{
    const net::options o = web.request_options ? web.request_options() : net::options{};
    zetmessage("Aanmelden bij " + product);
    zetmessage("Ophalen " + product + "-productinformatie");
    const auto got = tarnoknet::getproduct(web.webservice, name, password, o);
    if (!got) return "Tarnoknet kan niet geïnitialiseerd worden.";
    if (!got->error.empty()) return got->error;
    info = *got;

    const std::string caption = product + "-bestand ophalen";
    zetmessage(caption);
    const fs::path archive = folder / "Reed.rar";
    std::error_code ec;
    ui::prompter& ui = ui::current();
    ui.progress_open(caption, 100);
    const net::response r =
        net::download(info.url, archive,
                      [&ui](std::uint64_t done, std::uint64_t expected) {
                          if (expected > 0)
                              ui.progress_set(100.0 * static_cast<double>(done) /
                                              static_cast<double>(expected));
                          return true;
                      },
                      o);
    ui.progress_close();
    if (!r.ok() || fs::file_size(archive, ec) == 0 || ec)
        return "Het " + product + "-bestand kan niet opgehaald worden.";

    zetmessage(product + "-bestand uitpakken");
    const fs::path work = folder / "Reed";
    fs::create_directories(work, ec);
    if (zipfile::unpack_any(archive, work).status != zipfile::unpack_status::ok)
        return "Het " + product + "-bestand kan niet uitgepakt worden.";
    return {};
}

// Every "." out of the element and build-up numbers.
void remove_dots(product_rows& rows)
{
    for (element_row& e : rows.elements)
        e.number = text::strtran(e.number, ".", "");
    for (link_row& l : rows.links) {
        l.composite = text::strtran(l.composite, ".", "");
        l.component = text::strtran(l.component, ".", "");
    }
}

bool dots_out()
{
    const std::string q =
        "De codering van de elementen in " + product +
        " bevat punten (voorbeeld 22.01.01 02201).\rAls deze data gebruikt wordt voor de functie "
        "'Posten matchen' is het beter dat de codering geen punten heeft.\rMoet bij het inlezen "
        "van " +
        product + " de punten uit de codering verwijderd worden (22.01.01 02201 wordt dan 220101 "
                  "02201)?";
    return xakkoord(q, product, 4 + 32 + 256) == "J";
}

} // namespace

std::string elsevierweb_title()
{
    return product + " inlezen";
}

bool imp_elsevierweb(const import_env& env, const elsevierweb_settings& web, double set)
{
    const std::string answer = web.log_in ? web.log_in(web.name, web.password, product + " inloggen")
                                          : std::string();
    if (answer.empty()) return false;
    std::string error;
    tarnoknet::reed_product_info info;
    std::optional<ui::busy_pointer> busy;
    // The download and its unpacking in a folder of their own, gone however the import
    // ends: another program's files of the same names stay untouched.
    std::error_code ec;
    fs::create_directories(web.temp_folder, ec);
    const QTemporaryDir own(QString::fromStdString((web.temp_folder / "reed-XXXXXX").string()));
    const fs::path folder = own.isValid() ? fs::path(own.path().toStdString()) : fs::path();
    if (answer == "|")
        error = "Inloggegevens zijn niet ingevoerd.";
    else {
        auto [name, password] = split_login(answer);
        name = text::rtrim(name);
        password = text::rtrim(password);
        if (web.store_account) web.store_account(name, password);
        busy.emplace();
        error = folder.empty() ? "Het " + product + "-bestand kan niet opgehaald worden."
                               : fetch_products(web, folder, name, password, info);
    }
    if (!error.empty()) {
        busy.reset();
        xakkoord(error, product, 48);
        zetmessage();
        return false;
    }

    zetmessage(product + "-bestand verwerken");
    const std::string title = elsevierweb_title();
    const fs::path work = folder / "Reed";
    product_rows rows;
    for (const tarnoknet::reed_product& p : info.products) {
        // The code names a file of the work folder: anything but a plain name is skipped.
        if (!p.product_error.empty() || !zipfile::plain_member_name(p.product_code)) continue;
        const std::optional<fs::path> file = files::find_nocase(work / (p.product_code + "_Product.xml"));
        if (!file) continue;
        note(title + " - " + file->filename().string() + " - Tarieven");
        read_product_file(*file, rows, true);
        fs::remove(*file, ec);
    }
    busy.reset();
    if (dots_out()) remove_dots(rows);
    busy.emplace();
    const bool done = write_product_rows(env, set, rows, title, true);
    note("");
    zetmessage();
    return done;
}

} // namespace tarnok

/*
 * Turns an open estimate into two semicolon-separated line lists and sends the chosen ones over
 * FTP. The rows are read once through export_reader, and read_all builds both lists and a log of
 * gaps before the user is asked anything. exp_kramel then settles what to send, writes temporary
 * files, stores them and, after a BW file has gone out, writes the new version into the estimate.
 * The BW lines, the BW file name and the record written back must carry the same version, the
 * stored one plus one.
 */
#include "imports/erp/kramel_export.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/backup.h"
#include "document/calc_interface.h"
#include "document/master_data.h"
#include "exchange/estimate_frame.h"
#include "platform/net/ftp.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;
using estimates::decimal;
using estimates::estimate_row;
using estimates::plain_text;

const char* const kramel_bad_network =
    "Het netwerknummer bevat tekens die niet in een bestandsnaam mogen.";

namespace {

const char* const title = "Tavrik-elementen exporteren";

// The two files' lines, and the check log, of the window's estimate.
struct kramel_export_files
{
    std::string network;
    int stored_version = 0;
    std::string log;
    std::vector<std::string> sap, bw; // without line ends
};

struct sap_fields
{
    std::string sapactiv, saptekst, sapqual, sapdisp;
};

// A column that the table lacks and a null value both read as empty, so the code that builds the
// fields needs no test of its own.
std::string field_text(xbase::table& t, const char* name)
{
    const int i = t.field_index(name);
    if (i < 0) return {};
    const xbase::value v = t.get(i);
    return v.is_null() ? std::string() : text::rtrim(v.as_string());
}

// The lines that bring a quantity and a price into the files. A CC row of kind W is left out here,
// yet item_texts uses its text to describe the lines of the same package.
bool is_calculation_line(const estimate_row& r)
{
    return r.in_part("23") && r.position == "CC" && text::rtrim(r.aard_regel) != "W";
}

std::string article_of(const estimate_row& r)
{
    return text::rtrim(text::substr(r.hoofdcode, 6));
}

std::string comma(double x)
{
    std::string s = decimal(x, 2);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string without_blanks(const std::string& s)
{
    std::string out;
    for (const char c : s)
        if (c != ' ') out += c;
    return out;
}

bool starts_nocase(const std::string& s, const char* prefix)
{
    const std::string p(prefix);
    return s.size() >= p.size() &&
           text::same_nocase_ascii(std::string_view(s).substr(0, p.size()), p);
}

// "W", "A" or "S" by the display value; empty for any other.
std::string kind_of(const std::string& sapdisp)
{
    const std::string d = text::alltrim(sapdisp);
    if (starts_nocase(d, "uren")) return "W";
    if (starts_nocase(d, "materiaal")) return "A";
    if (starts_nocase(d, "diensten")) return "S";
    return {};
}

// The network number becomes part of the local and the remote file names, so path separators,
// wildcards, control characters and a double dot are refused. An empty name passes; the callers
// test for that themselves.
bool plain_file_name(const std::string& name)
{
    if (name.find("..") != std::string::npos) return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 32 ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    return true;
}

// A version above 99 gets the digits it needs.
std::string two_digits(int version)
{
    return version < 10 ? "0" + std::to_string(version) : std::to_string(version);
}

// Closes each field with a semicolon, the last one too: the fields a, empty and b give "a;;b;". An
// empty field thus keeps its place and the columns after it stay in position.
std::string joined_fields(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& f : fields)
        line += f + ";";
    return line;
}

class export_reader
{
public:
    // Window, settings and table are held by reference and must outlive the reader. sap_of and
    // unit_price move the table to another record, so its position is not to be relied on after
    // them.
    export_reader(backup_host& w, const kramel_export_settings& s, estimates::writer_frame& frame)
        : w_(w), s_(s), t_(frame.table()),
          rows_(frame.rows([](const estimate_row&) { return true; }))
    {
    }

    const std::vector<estimate_row>& rows() const { return rows_; }

    sap_fields sap_of(const estimate_row& r)
    {
        t_.go(r.recno);
        return {field_text(t_, "sapactiv"), field_text(t_, "saptekst"), field_text(t_, "sapqual"),
                field_text(t_, "sapdisp")};
    }

    double unit_price(const estimate_row& r)
    {
        t_.go(r.recno);
        calc_interface* calc = w_.calc();
        // Without a calculation interface the price kept in the row is used instead of a looked-up
        // tariff.
        return calc ? calc->gettariefbedrag(r.calcset, r.hoofdcode, r.nivo, r.prijs) : r.prijs;
    }

    bool free_line(const estimate_row& r)
    {
        // With no master data to search, each line counts as free and goes out with its own text
        // and price instead of an article number.
        if (!s_.data) return true;
        return !s_.data->zoekelement(r.calcset, text::rtrim(r.nivo), r.hoofdcode, true);
    }

    // Field 3 and 4 of the SAP file for the line at `index`.
    std::pair<std::string, std::string> item_texts(std::size_t index)
    {
        // The first 00 row of the item gives the first text. The rows after it that are not CC are
        // joined with blanks, up to the item's first calculation line, so the lines of one item
        // share a description unless they belong to a package.
        const estimate_row& line = rows_[index];
        std::string first, rest;
        bool seen_first = false;
        std::string package;
        for (const estimate_row& r : rows_) {
            if (!r.in_part("23") || r.item != line.item) continue;
            if (r.position == "00" && !seen_first) {
                first = text::rtrim(plain_text(r));
                seen_first = true;
                continue;
            }
            if (!seen_first) continue;
            if (is_calculation_line(r)) break;
            if (r.position == "CC") continue;
            const std::string t = text::rtrim(plain_text(r));
            rest += (rest.empty() ? "" : " ") + t;
        }
        // A line with a package takes the text of the W rows with the same wpakket instead. When
        // these give no text, the description gathered above stays.
        if (!text::alltrim(line.wpakket).empty()) {
            for (const estimate_row& r : rows_)
                if (r.in_part("23") && r.item == line.item && r.position == "CC" &&
                    text::rtrim(r.aard_regel) == "W" &&
                    text::rtrim(r.wpakket) == text::rtrim(line.wpakket))
                    package += text::rtrim(plain_text(r));
            if (!package.empty()) rest = package;
        }
        return {first, text::left(rest, 150)};
    }

    // The item's heading row's text up to its first blank. The text as the document keeps
    // it: from 2010 on a heading's is in its rich text only, `tekst` left empty.
    std::string heading_word(const estimate_row& line)
    {
        // The key is the first four characters of the item, two blanks and 00: item 231040 looks
        // for "2310  00". A heading "012 Sloopwerk" then gives "012"; a heading without a blank,
        // or no heading at all, gives an empty string.
        const std::string key = text::left(line.item, 4) + "  00";
        for (const estimate_row& r : rows_)
            if (r.in_part("23") && text::padr(r.indicatief, 8) == key) {
                const std::string t = plain_text(r);
                const std::size_t blank = t.find(' ');
                return blank == std::string::npos ? std::string() : t.substr(0, blank);
            }
        return {};
    }

private:
    backup_host& w_;
    const kramel_export_settings& s_;
    xbase::table& t_;
    std::vector<estimate_row> rows_;
};

std::string line_text(const estimate_row& r)
{
    return text::rtrim(plain_text(r));
}

kramel_export_files read_all(export_reader& in)
{
    kramel_export_files f;
    const std::vector<estimate_row>& rows = in.rows();
    // Row 000026 of part 03 keeps the network number in its text and the version in its quantity.
    // Without that row the version counts as 0 and the network stays empty, which exp_kramel
    // refuses.
    long network_row = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].in_part("03") && text::rtrim(rows[i].indicatief) == "000026") {
            network_row = static_cast<long>(i);
            break;
        }
    if (network_row >= 0) {
        f.network = text::rtrim(rows[network_row].tekst);
        f.stored_version = static_cast<int>(rows[network_row].hoeveelhd);
    }
    if (f.network.empty())
        f.log += "Er is geen netwerknummer ingevuld. Voer deze in bij \"Eigenschappen\" van de "
                 "calculatie.\n\n";
    else if (!plain_file_name(f.network))
        f.log += std::string(kramel_bad_network) + "\n\n";
    const int version = f.stored_version + 1;
    const std::string versie = two_digits(version);
    f.sap = {"Netwerk " + f.network, ""};
    f.bw = {"Netwerk;Versie;Vorad_ID;WBS;Activiteit;Artikel_Werkplek_Service;Code_1;Code_2;"
            "Korte_oms;Hoeveelheidseenheid;Hoeveelheid;Ehprijs;Bedrag"};
    // The tail items follow the calculation lines as a block of their own.
    std::vector<std::string> tail;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const estimate_row& r = rows[i];
        // Items that start with 90 and have something in their fifth or sixth character, such as
        // 900010, go into the BW list as an amount alone, with quantity and price zero. A row
        // without an amount goes on to the calculation line test below.
        if (r.in_part("23") && r.regelnr == 0 && r.item.rfind("90", 0) == 0 &&
            !text::alltrim(text::substr(text::padr(r.item, 6), 5, 2)).empty() &&
            r.calcbedrag != 0) {
            std::string t = line_text(r);
            // The semicolon separates the fields, so one inside the text would shift the columns
            // after it.
            std::replace(t.begin(), t.end(), ';', ' ');
            tail.push_back(
                joined_fields({f.network, versie, r.item, "002", "", "T", "", "", text::rtrim(t),
                               without_blanks(r.eenheid), "0.00", "0.00", comma(r.calcbedrag)}));
            continue;
        }
        if (!is_calculation_line(r)) continue;
        const sap_fields sap = in.sap_of(r);
        const double price = in.unit_price(r);
        const bool free = in.free_line(r);
        const std::string article = article_of(r);
        const std::string head = "Bestekspost " + r.item + " Tarief " + article;
        // A gap found here adds to the log but does not hold the line back; it still goes into the
        // lists.
        if (sap.sapactiv.empty()) f.log += head + " heeft geen activiteitsnummer.\n";
        if (text::alltrim(r.eenheid).empty()) f.log += head + " heeft geen eenheid.\n";
        if (r.hoeveelhd == 0) f.log += head + " heeft geen hoeveelheid.\n";
        if (price == 0) f.log += head + " heeft geen prijs.\n";
        if (article.size() >= 2 && article.ends_with("99") && sap.sapqual != "S" &&
            sap.sapqual != "A")
            f.log +=
                head + " heeft geen S(ervice) of A(rtikel) voor het werkpakketnummer staan.\n";
        const std::string amount = decimal(price * r.hoeveelhd, 2);
        const std::string code = text::padr(r.hoofdcode, 7);
        // Codes under SN or AN whose number starts with 99, such as "SN   990012", stay out of the
        // SAP list but still reach the BW list below.
        if (code.rfind("SN   99", 0) != 0 && code.rfind("AN   99", 0) != 0) {
            const auto [item_text, description] = in.item_texts(i);
            std::string kind = sap.sapqual;
            // A free line is marked by V and the first letter of its code in capitals: "ab   100"
            // gives VA. It carries its own text and price and an empty article field; for an
            // article that was found it is the other way round.
            if (free) kind = "V" + text::upper(text::left(r.hoofdcode, 1));
            std::string activity_text = estimates::without_line_breaks(sap.saptekst);
            f.sap.push_back(joined_fields(
                {kind, r.item, item_text, description, free ? "" : article, sap.sapactiv,
                 text::rtrim(activity_text), decimal(r.hoeveelhd, 2), without_blanks(r.eenheid),
                 free ? line_text(r) : "", free ? decimal(price, 2) : "", amount}));
        }
        if (r.item != "970010") {
            const double activity = text::val(sap.sapactiv);
            std::string wbs;
            // An activity of 1 to 9 gives 001, 9001 and 9002 give 002, and any other, an empty one
            // included, takes the first word of the item's heading. So "0005" gives 001 and "0120"
            // the heading word.
            if (activity >= 1 && activity <= 9)
                wbs = "001";
            else if (activity == 9001 || activity == 9002)
                wbs = "002";
            else
                wbs = in.heading_word(r);
            std::string code2 = article;
            // An article that starts with 99 is reduced to its kind and 99: when the display value
            // starts with "uren", 990012 becomes "W 99"; without a known kind it becomes "99".
            if (article.rfind("99", 0) == 0) {
                const std::string k = kind_of(sap.sapdisp);
                code2 = k.empty() ? "99" : k + " 99";
            }
            f.bw.push_back(
                joined_fields({f.network, versie, r.item, wbs, text::padl(sap.sapactiv, 4, U'0'),
                               kind_of(sap.sapdisp), text::rtrim(text::left(r.hoofdcode, 4)),
                               code2, line_text(r), without_blanks(r.eenheid), comma(r.hoeveelhd),
                               comma(price), comma(price * r.hoeveelhd)}));
        }
    }
    f.bw.insert(f.bw.end(), tail.begin(), tail.end());
    f.sap.push_back("");
    f.sap.push_back("end");
    return f;
}

bool write(const fs::path& file, const std::vector<std::string>& lines)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << estimates::text_file(lines);
    // A failed open or write leaves the stream in error, so this one test covers both. Binary mode
    // keeps the line ends as text_file made them.
    return static_cast<bool>(out.flush());
}

} // namespace

void exp_kramel(backup_host& window, const kramel_export_settings& settings)
{
    estimates::writer_frame frame(window, title, true);
    export_reader in(window, settings, frame);
    const kramel_export_files checked = read_all(in);
    const bool unusable = checked.network.empty() || !plain_file_name(checked.network);
    if (!checked.log.empty()) {
        if (settings.memo) settings.memo(checked.log);
        if (unusable) return;
        // With an earlier version stored this question is left out, because the choice dialog
        // below gives the same chance to stop. A first export has no such dialog and sends both
        // files.
        if (checked.stored_version == 0 &&
            xakkoord("Moet het exportbestand verstuurd worden?", title, 36) != "J")
            return;
    }
    if (unusable) return;
    const int action = checked.stored_version > 0
                           ? (settings.choose ? settings.choose(checked.stored_version) : 0)
                           : 3;
    // A cancelled dialog, one with no box checked and a missing choose function all give 0 and end
    // here, before a file is written.
    if (action < 1 || action > 3) return;
    if (settings.password_unreadable) {
        xakkoord("Het FTP-wachtwoord kan op deze computer niet gelezen worden.", title, 48);
        return;
    }
    // Must be the same sum as in read_all, since the version stands in the BW lines and in the
    // file name: network 12345 with stored version 4 gives 12345_05.csv.
    const int version = checked.stored_version + 1;
    const std::string versie = two_digits(version);
    const std::string sap_name = "vocaoperationeel" + checked.network + ".txt";
    const std::string bw_name = checked.network + "_" + versie + ".csv";
    const fs::path sap_file = settings.temp_folder / sap_name;
    const fs::path bw_file = settings.temp_folder / bw_name;
    const bool send_bw = action == 1 || action == 3, send_sap = action == 2 || action == 3;
    // From here on the destructor removes both temporary files on each way out. The error code
    // keeps a file that was not written, or cannot be removed, from throwing inside it.
    struct cleanup
    {
        std::vector<fs::path> files;
        ~cleanup()
        {
            std::error_code ec;
            for (const fs::path& f : files)
                fs::remove(f, ec);
            zetmessage();
        }
    } clean{{sap_file, bw_file}};
    const auto written = [&](const char* step, const fs::path& file,
                             const std::vector<std::string>& lines) {
        progress(1, 2, step);
        const bool ok = write(file, lines);
        progress(1, 1);
        if (!ok)
            xakkoord("Het bestand " + file.string() +
                         " kan niet worden geschreven. Er is niets verstuurd.",
                     title, 48);
        return ok;
    };
    // The chosen files are complete on disk before the connection is made, so after a write
    // failure nothing has been sent.
    if (send_sap && !written("Exporteren naar SAP-bestand", sap_file, checked.sap)) return;
    if (send_bw && !written("Exporteren naar BW-bestand", bw_file, checked.bw)) return;
    net::ftp_client ftp(settings.net, settings.require_tls);
    zetmessage("Verbinding maken met de FTP-server");
    if (!ftp.connect(settings.host, settings.user, settings.password)) {
        xakkoord("FTP-fout " + std::to_string(ftp.last_error_code()) + ": " + ftp.last_error(),
                 "FTP", 48);
        ftp.disconnect();
        return;
    }
    bool stored = true;
    if (send_bw) {
        zetmessage("Wegschrijven van het BW-exportbestand");
        stored = ftp.store(bw_file, settings.bw_folder + bw_name);
    }
    // The SAP file follows only when the BW store succeeded or was not asked for.
    if (stored && send_sap) {
        zetmessage("Wegschrijven van het SAP-exportbestand");
        stored = ftp.store(sap_file, settings.sap_folder + sap_name);
    }
    ftp.disconnect();
    if (!stored) {
        xakkoord("Het versturen van de bestanden is mislukt.", "Exportbestanden versturen", 64);
        return;
    }
    if (action == 1)
        xakkoord("Het BW-exportbestand is aangemaakt en verzonden.", "BW-exportbestand versturen",
                 64);
    else if (action == 2)
        xakkoord("Het SAP-exportbestand is aangemaakt en verzonden.",
                 "SAP-exportbestand versturen", 64);
    else
        xakkoord("De exportbestanden zijn aangemaakt en verzonden.", "Exportbestanden versturen",
                 64);
    // The row that read_all took the version from gets the new number: after file 05 it holds 5,
    // and the next dialog names 6. Sending the SAP file alone leaves the version as it was.
    if (send_bw) {
        xbase::table& t = frame.table();
        for (const estimate_row& r : in.rows())
            if (r.in_part("03") && text::rtrim(r.indicatief) == "000026") {
                t.go(r.recno);
                t.set("hoeveelhd", static_cast<double>(version));
                t.flush();
                // Unsaved, the next export would send this version's name again.
                window.set_ischanged(true);
                break;
            }
    }
}

} // namespace tarnok

#include "app/settings/vertaal.h"

#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"

#include <array>
#include <vector>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

constexpr int tekst_width = 150;
constexpr std::array<std::string_view, 6> keywords = {"post", "paragraaf", "artikel",
                                                      "lid",  "inhoud",    "positie"};

bool has_keyword(std::string_view word)
{
    const std::string lower = text::lower(word);
    for (auto k : keywords)
        if (lower.find(k) != std::string::npos) return true;
    return false;
}

bool digits_and_points(std::string_view word)
{
    return word.find_first_not_of("0123456789.") == std::string_view::npos;
}

xbase::tag_def tag()
{
    return {"tarnoklng", "tekst", "", false, false};
}

} // namespace

vertaal::vertaal(const fs::path& program_folder,
                 const std::function<std::string(std::string_view, std::string_view)>& ini)
{
    file_ = files::resolve_nocase(program_folder / "tarnoklng.dbf");
    if (ini("taal", "opbouwen") == "1") {
        if (!files::exists_nocase(file_)) {
            try {
                xbase::table::create(
                    file_, xbase::parse_field_list("tekst C(150); duits C(250); frans C(250); "
                                                   "spaans C(250); engels C(250)"));
            } catch (const tarnok::runtime_error&) {
            }
        }
        toevoegen = true;
    }
    const std::string language = text::lower(ini("taal", "taal"));
    if (language.starts_with("en"))
        taal = "engels";
    else if (language.starts_with("de"))
        taal = "duits";
    else if (language.starts_with("fr"))
        taal = "frans";
    else if (language.starts_with("sp"))
        taal = "spaans";
    if (taal.empty()) return;
    try {
        if (auto found = files::find_nocase(file_)) {
            file_ = *found;
            lock_ = std::make_unique<table_lock_file>(file_);
            table_lock_file::hold hold(*lock_, false);
            open_table();
            open = true;
        }
    } catch (const tarnok::runtime_error&) {
        table_.reset();
    }
    if (!open) taal.clear();
}

vertaal::~vertaal() = default;

void vertaal::open_table()
{
    table_.reset();
    xbase::open_options options;
    options.index_tags.push_back(tag());
    try {
        table_ = xbase::table::open(file_, options);
    } catch (const xbase::error& e) {
        // A program folder its user may not write still translates; only collecting
        // untranslated texts needs the write.
        if (e.number() != xbase::err_access_denied || toevoegen) throw;
        options.read_only = true;
        table_ = xbase::table::open(file_, options);
    }
    table_->set_order("tarnoklng");
}

std::string vertaal::vertalen(std::string_view input)
{
    if (taal.empty() || input.empty() || !open) return std::string(input);

    std::vector<std::string> numbers;
    std::string s(input);
    if (has_keyword(s)) {
        std::vector<std::string> words;
        for (std::size_t start = 0;;) {
            const auto blank = s.find(' ', start);
            words.push_back(s.substr(start, blank == std::string::npos ? s.npos : blank - start));
            if (blank == std::string::npos) break;
            start = blank + 1;
        }
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            if (!has_keyword(words[i]) || !digits_and_points(words[i + 1])) continue;
            numbers.push_back(words[i + 1]);
            words[i + 1] = "%" + std::to_string(numbers.size());
        }
        s.clear();
        for (std::size_t i = 0; i < words.size(); ++i)
            s += (i ? " " : "") + words[i];
    }
    // Line breaks of either system travel as one mark.
    s = text::strtran(text::strtran(text::strtran(s, "\r\n", "<br>"), "\r", "<br>"), "\n", "<br>");

    bool found = false;
    try {
        found = text::len(s) <= tekst_width &&
                table_->seek(xbase::value(s), xbase::seek_options{true, false});
        if (found) {
            const std::string translated = text::rtrim(table_->get(taal).as_string());
            if (!translated.empty()) {
                std::string result = translated;
                if (text::len(s) > 3 && s.ends_with("...") && !result.ends_with("..."))
                    result += "...";
                if (s.ends_with(":") && !result.ends_with(":")) result += ":";
                s = result;
            }
        } else if (toevoegen) {
            collect(s);
        }
    } catch (const tarnok::runtime_error&) {
    }

    for (std::size_t n = numbers.size(); n >= 1; --n)
        s = text::strtran(s, "%" + std::to_string(n), numbers[n - 1]);
    return text::strtran(s, "<br>", "\n");
}

void vertaal::collect(const std::string& looked_up)
{
    const std::string stored = text::left(looked_up, tekst_width);
    table_lock_file::hold hold(*lock_, true);
    // Other workstations collect into the same table.
    if (hold.foreign_writes()) open_table();
    // A text longer than the field is looked up whole and never found: add it once.
    if (table_->seek(xbase::value(stored), xbase::seek_options{true, false})) return;
    table_->append_blank();
    table_->set("tekst", xbase::value(stored));
    table_->flush();
    hold.wrote();
}

} // namespace tarnok

#pragma once
// The lines of the inspection plans (of the supervising authority, of the site
// inspector and its review plan, within the bestek) with the explanation block
// above a plan, an entry of the safety-and-health risk table, the heading block and
// frame of a registration form and a line of the bestek's error report. The plan
// lines print what the report builder gives them on the current line and leave y; the
// blocks, the risk entry and the error-report line move y below what they printed.

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tarnok {

class print_job;
struct print_row;

// The run of dots where nobody has filled in initials or a date: the longest run
// narrower than column k less 0.1 cm, never fewer than six dots.
std::string gestippeld(print_job& job, int k);

void keuringsplandirectie(print_job& job, const std::string& nummer, const std::string& tekst,
                          const std::string& actie, const std::string& tijdstip,
                          const std::string& opmerking, const std::string& bron,
                          const std::string& paraaf, const std::string& datum);
// The sequence-number position holds, in a review plan, whether the point is verifiable
// afterwards.
void keuringsplanopzichter(print_job& job, const std::string& postnr, const std::string& tekst,
                           const std::string& punt, const std::string& actie,
                           const std::string& tijdstip, const std::string& frequentie,
                           const std::string& verslag,
                           const std::variant<std::string, bool>& volgnummer,
                           const std::string& bron, const std::string& paraaf = {},
                           const std::string& datum = {});
void keuringsplanbestek(print_job& job, const std::string& postnr, const std::string& hoofdcode,
                        const std::string& tekst, const std::string& actie,
                        const std::string& tijdstip, const std::string& frequentie,
                        const std::string& verslag, const std::string& bron);

// The codes of a plan code table in the data folder (planfreq, planvers) in their stored
// order; none when the table is missing or unreadable.
std::vector<std::pair<std::string, std::string>>
plan_codes(const std::filesystem::path& datafolder, const std::string& table);
// Two fields of every row of a plan table in the data folder in stored order (plandir's
// `volgnummer` and `bron`, for one); none when the table is missing or unreadable.
std::vector<std::pair<std::string, std::string>>
plan_pairs(const std::filesystem::path& datafolder, const std::string& table,
           const std::string& first, const std::string& second);
// 1 for the supervising authority, 2 with the frequency and reporting columns; nothing
// for a review plan.
void keuringsplanverklaring(print_job& job, int n, const std::filesystem::path& datafolder);

// Kind "1" to "5" (risk, measure, responsible, consult, remark) and its rich text.
void vgplanregel(print_job& job, const std::string& soort, const std::string& tekstrtf);

// The heading block of a registration-form page. The four letterhead texts are the INI
// settings `kop1` to `kop4` of the section `registratieformulier`. The standard fields
// are read from the part-60 rows of the job's print table; the current row stays.
void kopregistratieformulier(print_job& job, const std::string& titel,
                             const std::string& subtitel, const std::string& formuliernr,
                             const std::string& velden, double volgnummer);
// The frame of a registration-form page from `top` down, and the version text under it.
void lijnenregistratie(print_job& job, double top, const std::string& versie);

// One row of the error report (the current print row) with its remark.
void foutrapportregel(print_job& job);

// Whether the row's text (its rich text before its plain text) holds a fill-in field with
// nothing but blanks and asterisks between its braces.
bool empty_fill_in(const print_row& row);

} // namespace tarnok

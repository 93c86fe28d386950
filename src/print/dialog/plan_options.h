#pragma once
// The print options of the plans, the registration forms and the element list without
// their widgets: the inspection plan (`keuringsplan` kinds), the safety-and-health plan
// (`vgplan`) with its phase rule and date selection, the registration forms with their
// versions and the version register, and the element list (`basiselementen`).

#include "masterdata/criteria/element_criteria.h"
#include "print/dialog/bestek_options.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

struct settings;
class option_store;

void open_keuringsplan(settings& o, option_store& store);
// Stores the review choice; a review plan leaves out the management's points.
void save_keuringsplan(settings& o, option_store& store);

// The two boxes of the page "Veiligheids- en gezondheidsplan" that the phase rules.
struct vg_page
{
    check_control kennis, dossier;
};
void open_vgplan(settings& o, vg_page& page, option_store& store, const bestek_print_memory& memory);
// In the execution phase the notification form and the file are cleared and disabled; in
// any other phase both are ticked and enabled.
void apply_phase(settings& o, vg_page& page);
void save_vgplan(settings& o, option_store& store, bestek_print_memory& memory);
// A date box takes a date dd-mm-yyyy that reads back unchanged, or nothing.
bool valid_date_entry(const std::string& entry);

struct registration_form
{
    const char* control;
    const char* caption;
    const char* number;
};
const std::array<registration_form, 15>& registration_forms();

// The page "Registratieformulieren": the chosen form (empty for none) and the versions of
// "Volgnummer:", the newest first.
struct registration_page
{
    std::string form;
    std::vector<std::string> versions;
};
void open_registration(settings& o, registration_page& page);
// A form chosen: the list holds the versions `latest` down to 1 and the newest is chosen.
int registratieformuliervolgnummer(settings& o, registration_page& page, const std::string& form,
                                   int latest);
// The register with the form's entry moved to the end with `version`; nothing when the
// version does not fit two digits.
std::optional<std::string> updated_register(const std::string& regtekst, const std::string& form,
                                            int version);

// A kind text "basiselementen|level name|element number|level code|rest": split at its
// first four bars; the rest arrives whole.
struct element_kind_text
{
    std::string level_name, nummer, level_code, rest;
};
element_kind_text split_element_kind(std::string_view kind);
// The caption of the element list's page: the level name with only its first letter in
// upper case.
std::string level_caption(const std::string& level_name);
void open_elements(settings& o, option_store& store, const element_kind_text& kind,
                   const std::optional<element_criteria>& criteria);
void save_elements(settings& o, option_store& store);

} // namespace tarnok

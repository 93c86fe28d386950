#pragma once
// Files printed as they are: handed to CUPS through its print command (`lp`), and office
// files (Word, RTF, workbooks) first made into a PDF by an installed office program
// (LibreOffice, headless). Both run as child processes with their arguments as such (no
// shell), within a time limit; LibreOffice with a profile of its own in a folder of its
// own under the temp folder, removed afterwards.

#include <chrono>
#include <filesystem>
#include <string>

namespace printsurface {

struct file_print_programs
{
    std::filesystem::path lp;     // CUPS's print command; empty when not installed
    std::filesystem::path office; // the office program that makes PDFs; empty when absent
    std::filesystem::path temp;   // where the PDFs are made
    std::chrono::seconds limit{120};
};

// "lp" and "soffice" as the path finds them, the program's temp folder.
file_print_programs installed_file_print_programs();

enum class file_print_result {
    printed,       // the print command took the job
    no_program,    // the print command or the office program is not installed
    not_converted, // the office program made no PDF of it
    refused,       // the print command refused the job or did not end in time
};

// The file on `printer` (empty: the default printer), as CUPS prints it.
file_print_result print_file(const file_print_programs& programs,
                             const std::filesystem::path& file, const std::string& printer);

// The file made into a PDF by the office program, that PDF printed.
file_print_result print_office_file(const file_print_programs& programs,
                                    const std::filesystem::path& file,
                                    const std::string& printer);

} // namespace printsurface

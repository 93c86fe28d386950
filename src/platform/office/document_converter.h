#pragma once
// Documents converted by LibreOffice (`soffice`, headless) into another format: one file,
// arguments passed as such (no shell), a profile of its own, a time limit.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace office {

// The LibreOffice program found on the path; empty when it is not installed.
std::filesystem::path soffice_program();

// `file` converted to `extension` ("docx", "xlsx", "txt:Text", ...) into `folder`; the
// converted file, or nothing (and the reason in Dutch in `error`).
std::optional<std::filesystem::path>
convert_document(const std::filesystem::path& file, std::string_view extension,
                 const std::filesystem::path& folder, std::string* error = nullptr,
                 std::chrono::seconds limit = std::chrono::seconds(120));

// The same by a given LibreOffice program, its profile in `profile` (made when missing).
std::optional<std::filesystem::path>
convert_document_by(const std::filesystem::path& program, const std::filesystem::path& profile,
                    const std::filesystem::path& file, std::string_view extension,
                    const std::filesystem::path& folder, std::string* error,
                    std::chrono::seconds limit);

} // namespace office

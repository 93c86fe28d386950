#pragma once
// `imp_boot`: a GWB estimate of the Boot package read into the new estimate of the window
// that opens it. The format is the outside component's (`RawBoot.cBoot`): it opens the file
// and hands out the header values and the items one by one, all as text.

#include "exchange/imported_estimate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarnok::estimates {

// What `RawBoot.cBoot` answers.
class boot_component
{
public:
    virtual ~boot_component() = default;
    // True when the component has opened the file.
    virtual bool importinit(const std::string& path) = 0;
    // "omschrijving", "besteknummer", "raw", "aantalposten".
    virtual std::string item(const std::string& name) = 0;
    // Of item n (from 1): "postnummer", "omschrijving", "eenheid", "hoeveelheid", "prijs",
    // "aard".
    virtual std::string postitem(long n, const std::string& name) = 0;
};

using boot_factory = std::function<std::unique_ptr<boot_component>()>;

// The component as this machine has it: none, so nothing is made.
std::unique_ptr<boot_component> make_rawboot();
// What the open makes the component with: `make_rawboot` unless another is installed.
boot_factory& rawboot_factory();

// Nothing, after "GWB-begrotingen kunnen op deze computer niet worden ingelezen.", when no
// component can be made; after "Dit bestand is geen leesbare begroting." when it refuses
// the file. The document is then left as it was.
std::optional<estimate_engine_steps> imp_boot(const estimate_context& c, document_host& window,
                                              tarnok::locals& l, const std::string& file,
                                              const boot_factory& make = rawboot_factory());

} // namespace tarnok::estimates

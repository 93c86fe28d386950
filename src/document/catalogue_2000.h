#pragma once
// `bestek.conv2000`: an open bestek of the RAW catalogue of 1995 moved to the
// catalogue of 2000, in the older text layout (field `tekst`). The parts whose standard
// text changed are replaced from the template "dbstk.dbf", items whose main code changed
// are dropped, the provisions are checked against the general bestek file (read,
// never changed) and the report says what the user must look at again. It records no
// undo step and leaves the changed flag alone.

#include "platform/xbase/session.h"

#include <filesystem>
#include <string>

namespace tarnok {

class conv2000_host
{
public:
    virtual ~conv2000_host() = default;
    // `checktitles` for the part-"30" provision.
    virtual void checktitles(const std::string& indicatief) = 0;
    // The vertical scroll bar set and the screen lines drawn again.
    virtual void zetpositie_afdrukken() = 0;
    // The report in the text window, saving allowed.
    virtual void frmmemo(const std::string& caption, const std::string& text) = 0;
};

struct conv2000_settings
{
    std::string alias;                 // the window's document table
    std::string view_filter;           // locals.fold_scope: made again on the table
    std::filesystem::path data_folder; // dbstk.dbf and cat2000.dbf
    std::filesystem::path abb_bestek;  // the general bestek file; empty: none
    std::string regelsoort = "CC,VG,KP,QQ,ZZ,OA,OB,OC,FF";
};

// `s_versie` is the document's catalogue year (`locals.s_versie`), 2000 afterwards. The
// report is returned; empty when the document was no 1995 one (after the message).
std::string conv2000(xbase::session& s, conv2000_host& host, const conv2000_settings& cfg,
                     int& s_versie);

} // namespace tarnok

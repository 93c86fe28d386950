// Fuzz target of the RTF reader: any input reads without a crash, and what the writer
// makes of the result reads back to the same document. Built by build_rtf_fuzz.sh.

#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

// The model's invariants: every CR is followed by an LF, every LF follows a CR, and
// there is one paragraph more than there are breaks.
void check_shape(const rtf::document& d)
{
    const auto& t = d.chars();
    int breaks = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == U'\r') {
            check(i + 1 < t.size() && t[i + 1] == U'\n');
            ++breaks;
        }
        if (t[i] == U'\n') check(i > 0 && t[i - 1] == U'\r');
    }
    check(d.paragraph_count() == breaks + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const rtf::document first = rtf::read(in);
    check_shape(first);
    const rtf::document again = rtf::read(rtf::write(first));
    check(again == first);
    (void)rtf::rtf2tekst(in, true);

    // Cut some text out and put it back elsewhere.
    if (first.size() > 0) {
        const long start = static_cast<long>(size % (first.size() + 1));
        const long length = static_cast<long>((size / 7) % (first.size() - start + 1));
        rtf::document edited = first;
        const rtf::document cut = edited.slice(start, length);
        check_shape(cut);
        edited.replace(start, length, rtf::document{});
        check_shape(edited);
        edited.replace(static_cast<long>(size % (edited.size() + 1)), 0, cut);
        check_shape(edited);
        check(rtf::read(rtf::write(edited)) == edited);
    }
    return 0;
}

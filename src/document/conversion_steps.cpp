#include "document/conversion_steps.h"

namespace tarnok::document {

void convert_rows(xbase::table& t, const document_settings& settings,
                  const conversion_options& options)
{
}

} // namespace tarnok::document

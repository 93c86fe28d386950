#pragma once
// Every column class of the grid put in the column factory, once at start-up, so that
// the layouts the sheet builds afterwards get their real columns.

namespace tarnok {

void register_all_columns();

} // namespace tarnok

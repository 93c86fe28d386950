#pragma once
// The element list of the master-data lists ("basiselementen..."): the elements of one
// level of the cost master data within the element window's selection, with their price
// data or their build-up, and on request their explanation and photo.

namespace xbase {
class session;
}

namespace tarnok {

class print_job;

// Draws on the started landscape document; `tari` and `pm` are the element and build-up
// tables open in `master`, both left as they were. Nothing is drawn without them. The
// report code ends as "basiselementen".
void basis_elementen(print_job& job, xbase::session* master);

} // namespace tarnok

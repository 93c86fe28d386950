/*
 * Keeps the two picker callbacks in one static pair, made on first use, and forwards calls to
 * them.
 */
#include "document/explorer_pickers.h"

namespace tarnok {

namespace {

struct pickers
{
    explorer_picker modal, tree;
};

pickers& installed()
{
    static pickers p;
    return p;
}

} // namespace

std::string catalogusmodal(const std::vector<std::string>& params)
{
    return installed().modal ? installed().modal(params) : std::string();
}

std::string catalogusmodaltree(const std::vector<std::string>& params)
{
    return installed().tree ? installed().tree(params) : std::string();
}

void set_explorer_pickers(explorer_picker modal, explorer_picker tree)
{
    // Both are replaced together, so passing one empty function removes that picker as well.
    installed() = {std::move(modal), std::move(tree)};
}

} // namespace tarnok

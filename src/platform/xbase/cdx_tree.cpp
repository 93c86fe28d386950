/*
 * Keeps the trees of the index's tags sorted as entries come and go, and writes the changed pages
 * back. Insert and erase both descend from the root by (key, record number), recording the path,
 * and then walk that path upwards to correct separators, hang split pages under their parent or
 * take emptied ones out. A separator in an interior page is an upper bound for everything under
 * its child, and pages of one level are chained left and right. Changes stay in cached nodes
 * marked dirty until flush writes pages, roots, the version counter and the cleared pending word,
 * in that order.
 */
#include "platform/xbase/cdx_file_impl.h"

#include <utility>

namespace xbase {

using namespace detail;

namespace {

// Bytes of a key that the leaf really holds: with a length of 10, 4 bytes shared with the key
// before and 3 trailing pad bytes, 3 are stored.
int stored_of(cdx_packing p, int kl)
{
    return kl - p.dup - p.trail;
}

// For leaves only, since no child is added. The packing is computed before the vectors change,
// against the entry that will stand in front; at position 0 there is none, so the null passed
// stands for no shared prefix. `written` drops to `pos` because the page image matches the node
// only in front of the new entry.
void insert_entry(cdx_node& n, std::size_t pos, const std::uint8_t* key, std::uint32_t recno,
                  int kl, std::uint8_t pad)
{
    const cdx_packing mine = cdx_pack(pos ? n.key(pos - 1, kl) : nullptr, key, kl, pad);
    n.keys.insert(n.keys.begin() + static_cast<std::ptrdiff_t>(pos * kl), key, key + kl);
    n.recnos.insert(n.recnos.begin() + static_cast<std::ptrdiff_t>(pos), recno);
    n.packing.insert(n.packing.begin() + static_cast<std::ptrdiff_t>(pos), mine);
    n.written = std::min(n.written, pos);
    n.stored += stored_of(mine, kl);
    // The next entry was packed against the key that used to precede it and now follows the new
    // one, so its shared prefix is due again.
    if (pos + 1 < n.count()) cdx_repack_dup(n, pos + 1, kl);
    n.max_recno = std::max(n.max_recno, recno);
    n.dirty = true;
}

// Serves leaves and interior pages: the child goes with its separator, while packing and totals
// are kept for leaves alone. The record number is read first because the highest one may have to
// be found again after the entry is gone.
void erase_entry(cdx_node& n, std::size_t pos, int kl)
{
    const std::uint32_t recno = n.recnos[pos];
    auto k = n.keys.begin() + static_cast<std::ptrdiff_t>(pos * kl);
    n.keys.erase(k, k + kl);
    n.recnos.erase(n.recnos.begin() + static_cast<std::ptrdiff_t>(pos));
    if (!n.children.empty())
        n.children.erase(n.children.begin() + static_cast<std::ptrdiff_t>(pos));
    if (n.leaf()) {
        n.stored -= stored_of(n.packing[pos], kl);
        n.packing.erase(n.packing.begin() + static_cast<std::ptrdiff_t>(pos));
        n.written = std::min(n.written, pos);
        if (pos < n.count()) cdx_repack_dup(n, pos, kl);
        // Only the loss of the highest record number can lower the maximum, so the full scan is
        // left out otherwise.
        if (recno == n.max_recno) {
            n.max_recno = 0;
            for (std::uint32_t r : n.recnos)
                n.max_recno = std::max(n.max_recno, r);
        }
    }
    n.dirty = true;
}

// First entry not below (key, recno).
std::size_t lower_bound(const cdx_node& n, const std::uint8_t* key, std::uint32_t recno, int kl)
{
    // Invariant: entries before `lo` are below the target, those from `hi` on are not. With (A,3)
    // and (A,7), a search for (A,5) returns 1; when all entries are lower the result is the count,
    // which callers must test before using it as an index.
    std::size_t lo = 0, hi = n.count();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (cdx_compare(n.key(mid, kl), n.recnos[mid], key, recno, kl) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void set_separator(cdx_node& p, std::size_t i, const std::uint8_t* key, std::uint32_t recno,
                   int kl)
{
    std::memcpy(p.keys.data() + i * kl, key, static_cast<std::size_t>(kl));
    p.recnos[i] = recno;
    p.dirty = true;
}

// Moves the entries [from, end) of `n` into `to` (appended); of leaves, cdx_total of both
// is due after it.
void move_tail(cdx_node& n, std::size_t from, cdx_node& to, int kl)
{
    // Index of the first entry that arrives, taken before the append changes the count.
    const std::size_t joint = to.count();
    const auto k0 = n.keys.begin() + static_cast<std::ptrdiff_t>(from * kl);
    to.keys.insert(to.keys.end(), k0, n.keys.end());
    n.keys.erase(k0, n.keys.end());
    const auto r0 = n.recnos.begin() + static_cast<std::ptrdiff_t>(from);
    to.recnos.insert(to.recnos.end(), r0, n.recnos.end());
    n.recnos.erase(r0, n.recnos.end());
    if (!n.leaf()) {
        const auto c0 = n.children.begin() + static_cast<std::ptrdiff_t>(from);
        to.children.insert(to.children.end(), c0, n.children.end());
        n.children.erase(c0, n.children.end());
    } else {
        const auto p0 = n.packing.begin() + static_cast<std::ptrdiff_t>(from);
        to.packing.insert(to.packing.end(), p0, n.packing.end());
        n.packing.erase(p0, n.packing.end());
        // The first moved entry now follows the last one `to` had, or nothing at all, so only its
        // shared prefix changes; those behind it keep their predecessors.
        if (joint < to.count()) cdx_repack_dup(to, joint, kl);
        to.written = std::min(to.written, joint);
    }
    n.dirty = to.dirty = true;
}

} // namespace

// Returns the interior steps from the root down, each with the child index taken; the leaf itself
// is not in the path, so an empty path means the root is a leaf. The path lives in a shared
// scratch vector that the next descent overwrites. The node pointers in it are used while other
// pages are fetched, so fetching must not move cached nodes.
std::vector<step>& cdx_file::impl::descend(int tag, const std::uint8_t* key, std::uint32_t recno,
                                           bool for_erase, cdx_node*& leaf)
{
    const int kl = tags[tag].def.key_length;
    std::vector<step>& path = path_scratch;
    path.clear();
    cdx_node* n = &node_at(tag, tags[tag].root);
    if (!n->root()) cdx_damaged("root flag out of place");
    while (!n->leaf()) {
        // A child link that leads back up in a damaged file would loop forever without this limit.
        if (path.size() >= max_depth) cdx_damaged("tree too deep");
        std::size_t i = lower_bound(*n, key, recno, kl);
        if (i == n->count()) {
            // Nothing in the tree is above the last separator, so an entry beyond it cannot exist
            // and there is nothing to erase.
            if (for_erase) {
                leaf = nullptr;
                return path;
            }
            // A new highest entry goes into the last child; insert raises the separators along the
            // path afterwards.
            i = n->count() - 1;
        }
        path.push_back({n, i});
        n = &node_at(tag, n->children[i]);
        if (n->root()) cdx_damaged("root flag out of place");
    }
    leaf = n;
    return path;
}

// The first part keeps its left link, as it stays at its old offset. The page that used to follow
// it must point back to the last part, or the chain would differ by direction.
void cdx_file::impl::link_parts(int tag, const std::vector<cdx_node*>& parts,
                                std::uint32_t old_right)
{
    for (std::size_t j = 1; j < parts.size(); ++j) {
        parts[j - 1]->right = parts[j]->offset;
        parts[j]->left = parts[j - 1]->offset;
    }
    parts.back()->right = old_right;
    if (old_right != cdx_none) {
        cdx_node& r = node_at(tag, old_right);
        r.left = parts.back()->offset;
        r.dirty = true;
    }
}

// Expects the new entry to be in the node already, so the leaf is over its room, and `pos` to be
// its index. The cuts are found in one pass; only the first part is held to the half-size target,
// later ones may fill a page.
void cdx_file::impl::split_leaf(int tag, std::vector<step>& path, cdx_node* n, std::size_t pos)
{
    const int kl = tags[tag].def.key_length;
    // Appending at the right end of the tree fills pages; elsewhere they split in half.
    const bool append = pos + 1 == n->count() && n->right == cdx_none;
    int target = append ? cdx_leaf_room : cdx_leaf_bytes(*n, kl) / 2;
    std::vector<std::size_t> cuts;
    // Sizes from the kept packing; an entry that starts a part shares nothing.
    cdx_leaf_packer packer(kl, tags[tag].pad);
    for (std::size_t i = 0; i < n->count(); ++i) {
        cdx_packing c = n->packing[i];
        if (packer.count() == 0) c.dup = 0;
        if (packer.count() > 0 && packer.bytes_with(c, n->recnos[i]) > target) {
            cuts.push_back(i);
            packer.reset();
            target = cdx_leaf_room;
            c.dup = 0;
        }
        packer.add(n->key(i, kl), c, n->recnos[i]);
    }
    const std::uint32_t old_right = n->right;
    // Drops the root flag: if this was the root, add_parts puts a new root above it.
    n->attributes = cdx_leaf;
    std::vector<cdx_node*> parts{n};
    for (std::size_t j = 0; j < cuts.size(); ++j)
        parts.push_back(&allocate(tag, cdx_leaf));
    // Cutting from the back keeps the earlier cut positions valid and leaves each tail with just
    // one part: cuts at 4 and 9 move [9, end) first, then [4, 9).
    for (std::size_t j = cuts.size(); j-- > 0;) {
        cdx_node tail;
        tail.attributes = cdx_leaf;
        move_tail(*n, cuts[j], tail, kl);
        cdx_node& p = *parts[j + 1];
        p.keys = std::move(tail.keys);
        p.recnos = std::move(tail.recnos);
        p.packing = std::move(tail.packing);
    }
    // Moving entries does not carry the running totals along, and the sizes tested later depend on
    // them.
    for (cdx_node* p : parts)
        cdx_total(*p, kl);
    link_parts(tag, parts, old_right);
    add_parts(tag, path, parts);
}

// Like split_leaf, but entries have a fixed size, so counting is enough. With a capacity of 10 and
// 11 entries the parts get 6 and 5, or 10 and 1 when the last entry of the level's rightmost page
// was the one added.
void cdx_file::impl::split_interior(int tag, std::vector<step>& path, cdx_node* n, std::size_t pos)
{
    const int kl = tags[tag].def.key_length;
    const auto cap = static_cast<std::size_t>(cdx_interior_capacity(kl));
    const bool append = pos + 1 == n->count() && n->right == cdx_none;
    std::vector<std::size_t> cuts;
    std::size_t first = append ? cap : (n->count() + 1) / 2;
    for (std::size_t at = first; at < n->count(); at += cap)
        cuts.push_back(at);
    const std::uint32_t old_right = n->right;
    n->attributes = 0;
    std::vector<cdx_node*> parts{n};
    for (std::size_t j = 0; j < cuts.size(); ++j)
        parts.push_back(&allocate(tag, 0));
    for (std::size_t j = cuts.size(); j-- > 0;)
        move_tail(*n, cuts[j], *parts[j + 1], kl);
    link_parts(tag, parts, old_right);
    add_parts(tag, path, parts);
}

// Hangs the pages `parts` (the first already in its parent, or the root) under the parent
// at the end of `path`, or under a new root; splits the parent when it overflows.
void cdx_file::impl::add_parts(int tag, std::vector<step>& path,
                               const std::vector<cdx_node*>& parts)
{
    tag_state& t = tags[tag];
    const int kl = t.def.key_length;
    auto last_of = [&](const cdx_node* p) { return p->count() - 1; };
    cdx_node* parent;
    std::size_t i;
    const bool path_was_empty = path.empty();
    if (path_was_empty) {
        parent = &allocate(tag, cdx_root);
        i = 0;
        // The new root starts with one entry for the first part; the loop below then treats it
        // like an existing parent.
        const cdx_node* p0 = parts[0];
        parent->keys.assign(p0->key(last_of(p0), kl), p0->key(last_of(p0), kl) + kl);
        parent->recnos.push_back(p0->recnos[last_of(p0)]);
        parent->children.push_back(p0->offset);
        t.root = parent->offset;
        t.header_dirty = true;
    } else {
        parent = path.back().node;
        i = path.back().index;
        path.pop_back();
    }
    // The last part keeps the old separator, which bounds everything that was under it;
    // under a new root, its own highest entry.
    const cdx_node* tail = path_was_empty ? parts.back() : parent;
    const std::size_t tail_at = path_was_empty ? last_of(tail) : i;
    // Copied, not pointed to, because the loop overwrites this separator and its insertions may
    // reallocate the parent's keys.
    std::vector<std::uint8_t> old_key(tail->key(tail_at, kl), tail->key(tail_at, kl) + kl);
    const std::uint32_t old_recno = tail->recnos[tail_at];
    // With separator 90 at index i and parts ending at 40, 70 and 85, the parent gets 40 at i, 70
    // at i+1 and 90 at i+2. Keeping 90 rather than 85 leaves the separators further up valid as
    // they are.
    for (std::size_t j = 0; j < parts.size(); ++j) {
        const cdx_node* p = parts[j];
        const bool last = j + 1 == parts.size();
        const std::uint8_t* k = last ? old_key.data() : p->key(last_of(p), kl);
        const std::uint32_t r = last ? old_recno : p->recnos[last_of(p)];
        if (j == 0 && !last) {
            set_separator(*parent, i, k, r, kl);
            continue;
        }
        if (j == 0) continue;
        const std::size_t at = i + j;
        parent->keys.insert(parent->keys.begin() + static_cast<std::ptrdiff_t>(at * kl), k,
                            k + kl);
        parent->recnos.insert(parent->recnos.begin() + static_cast<std::ptrdiff_t>(at), r);
        parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(at),
                                p->offset);
    }
    parent->dirty = true;
    // The parent's own step was popped above, so the path now ends at its parent, as the split
    // needs. The position passed is that of the last entry added.
    if (parent->count() > static_cast<std::size_t>(cdx_interior_capacity(kl)))
        split_interior(tag, path, parent, i + parts.size() - 1);
}

void cdx_file::impl::unlink(int tag, cdx_node* n)
{
    if (n->left != cdx_none) {
        cdx_node& l = node_at(tag, n->left);
        l.right = n->right;
        l.dirty = true;
    }
    if (n->right != cdx_none) {
        cdx_node& r = node_at(tag, n->right);
        r.left = n->left;
        r.dirty = true;
    }
}

// Removes the empty page `n` from the tree; `path` leads to it.
void cdx_file::impl::remove_node(int tag, std::vector<step>& path, cdx_node* n)
{
    const int kl = tags[tag].def.key_length;
    // The neighbours are joined while the node still holds its links; its page is given up only
    // after that.
    unlink(tag, n);
    release(n->offset);
    const step s = path.back();
    path.pop_back();
    cdx_node* p = s.node;
    erase_entry(*p, s.index, kl);
    // An interior page without children cannot stay, so the removal climbs. At the root it ends by
    // turning that page into an empty leaf, which is how an empty tree is represented.
    if (p->count() == 0) {
        if (path.empty()) {
            p->attributes = cdx_root | cdx_leaf;
            p->stored = 0;
            p->max_recno = 0;
            return;
        }
        remove_node(tag, path, p);
        return;
    }
    // The erased entry was the last one, so the page's upper bound has dropped. Each ancestor
    // takes the new bound, going up only as long as the step is the last entry of its page; beyond
    // that the higher bounds do not depend on it.
    if (s.index == p->count()) {
        const std::size_t last = p->count() - 1;
        for (std::size_t k = path.size(); k-- > 0;) {
            set_separator(*path[k].node, path[k].index, p->key(last, kl), p->recnos[last], kl);
            if (path[k].index + 1 != path[k].node->count()) break;
        }
    }
}

// Joins a small leaf with its right neighbour under the same parent when both fit a page.
void cdx_file::impl::merge_right(int tag, std::vector<step>& path, cdx_node* n)
{
    const int kl = tags[tag].def.key_length;
    const std::uint8_t pad = tags[tag].pad;
    // Tried only for leaves down to a quarter of the room, so a page does not switch between
    // merging and splitting with every small change.
    if (path.empty() || cdx_leaf_bytes(*n, kl) > cdx_leaf_room / 4) return;
    const step s = path.back();
    if (s.index + 1 >= s.node->count()) return;
    cdx_node& r = node_at(tag, s.node->children[s.index + 1]);
    if (!r.leaf()) cdx_damaged("leaves at different depths");
    // Measured by packing both leaves as one, because the shared prefix at the joint and the wider
    // record numbers can change the size. Nothing is modified until the sum is known to fit.
    cdx_leaf_packer packer(kl, pad);
    for (const cdx_node* p : {n, &r})
        for (std::size_t i = 0; i < p->count(); ++i) {
            const cdx_packing c = packer.pack(p->key(i, kl));
            if (packer.bytes_with(c, p->recnos[i]) > cdx_leaf_room) return;
            packer.add(p->key(i, kl), c, p->recnos[i]);
        }
    move_tail(r, 0, *n, kl);
    cdx_total(*n, kl);
    // The right slot keeps its separator and now leads to the left page, and the left slot goes:
    // 40 to n and 90 to r become 90 to n. The bound of the parent is unchanged, so no ancestor
    // needs an update.
    s.node->children[s.index + 1] = n->offset;
    erase_entry(*s.node, s.index, kl);
    n->right = r.right;
    if (r.right != cdx_none) {
        cdx_node& rr = node_at(tag, r.right);
        rr.left = n->offset;
        rr.dirty = true;
    }
    release(r.offset);
}

// An interior root with one child only adds a level, so the child takes its place. This repeats,
// since that child may have a single child too. The new root has no siblings, hence the cleared
// links, and the tag's header must be rewritten with its offset.
void cdx_file::impl::collapse_root(int tag)
{
    tag_state& t = tags[tag];
    for (;;) {
        cdx_node& r = node_at(tag, t.root);
        if (r.leaf() || r.count() != 1) return;
        cdx_node& c = node_at(tag, r.children[0]);
        c.attributes |= cdx_root;
        c.left = c.right = cdx_none;
        c.dirty = true;
        t.root = c.offset;
        t.header_dirty = true;
        release(r.offset);
    }
}

// An error with the damage number may come after some pages have changed, so the index is marked
// broken and flush will refuse it. Rejected arguments are another exception type and leave the
// index usable.
bool cdx_file::insert(int tag, std::string_view key, std::uint32_t recno)
{
    try {
        return d_->insert(tag, key, recno);
    } catch (const error& e) {
        if (e.number() == err_index_missing) d_->broken = true;
        throw;
    }
}

bool cdx_file::erase(int tag, std::string_view key, std::uint32_t recno)
{
    try {
        return d_->erase(tag, key, recno);
    } catch (const error& e) {
        if (e.number() == err_index_missing) d_->broken = true;
        throw;
    }
}

bool cdx_file::impl::insert(int tag, std::string_view key, std::uint32_t recno)
{
    tag_state& t = tag_for_change(tag, key);
    if (recno == 0) throw std::invalid_argument("cdx: record number 0");
    const int kl = t.def.key_length;
    const auto* k = reinterpret_cast<const std::uint8_t*>(key.data());
    reccount = std::max(reccount, recno);
    cdx_node* leaf = nullptr;
    std::vector<step>& path = descend(tag, k, recno, false, leaf);
    const std::size_t pos = lower_bound(*leaf, k, recno, kl);
    if (pos < leaf->count() &&
        cdx_compare(leaf->key(pos, kl), leaf->recnos[pos], k, recno, kl) == 0)
        return false;
    // Equal keys are adjacent in (key, record number) order, so looking at the two neighbours of
    // the position is enough. At either edge of the leaf the neighbour is in the sibling page.
    if (t.def.unique) {
        const std::uint8_t* before = pos > 0 ? leaf->key(pos - 1, kl) : nullptr;
        if (!before && leaf->left != cdx_none) {
            const cdx_node& l = node_at(tag, leaf->left);
            if (l.count() > 0) before = l.key(l.count() - 1, kl);
        }
        const auto same = [&](const std::uint8_t* other) {
            return other && std::memcmp(other, k, static_cast<std::size_t>(kl)) == 0;
        };
        const std::uint8_t* after = pos < leaf->count() ? leaf->key(pos, kl) : nullptr;
        if (!after && leaf->right != cdx_none) {
            const cdx_node& r = node_at(tag, leaf->right);
            if (r.count() > 0) after = r.key(0, kl);
        }
        if (same(before) || same(after))
            throw std::invalid_argument("cdx: the unique tag has this key already");
    }
    // Called only once every check has passed, so a duplicate or a refused key does not start a
    // change.
    begin_change();
    insert_entry(*leaf, pos, k, recno, kl, t.pad);
    // A new last entry may exceed the separators above. With 90 inserted under separators 80 and
    // 95, the first becomes 90 and the walk stops at 95. This must come before the split, which
    // takes the old separator as the bound of its last part.
    if (pos + 1 == leaf->count()) {
        for (std::size_t i = path.size(); i-- > 0;) {
            cdx_node& p = *path[i].node;
            const std::size_t j = path[i].index;
            if (cdx_compare(k, recno, p.key(j, kl), p.recnos[j], kl) <= 0) break;
            set_separator(p, j, k, recno, kl);
        }
    }
    if (cdx_leaf_bytes(*leaf, kl) > cdx_leaf_room) split_leaf(tag, path, leaf, pos);
    return true;
}

bool cdx_file::impl::erase(int tag, std::string_view key, std::uint32_t recno)
{
    tag_state& t = tag_for_change(tag, key);
    const int kl = t.def.key_length;
    const auto* k = reinterpret_cast<const std::uint8_t*>(key.data());
    cdx_node* leaf = nullptr;
    std::vector<step>& path = descend(tag, k, recno, true, leaf);
    // No leaf means the key is beyond the whole tree.
    if (!leaf) return false;
    const std::size_t pos = lower_bound(*leaf, k, recno, kl);
    if (pos == leaf->count() ||
        cdx_compare(leaf->key(pos, kl), leaf->recnos[pos], k, recno, kl) != 0)
        return false;
    begin_change();
    erase_entry(*leaf, pos, kl);
    // An empty leaf is kept only as the root.
    if (leaf->count() == 0 && !path.empty()) {
        remove_node(tag, path, leaf);
    } else {
        // The leaf lost its highest entry, so its separator is lowered, and those above too while
        // the step is the last of its page.
        if (pos == leaf->count() && pos > 0) {
            const std::size_t last = leaf->count() - 1;
            for (std::size_t i = path.size(); i-- > 0;) {
                set_separator(*path[i].node, path[i].index, leaf->key(last, kl),
                              leaf->recnos[last], kl);
                if (path[i].index + 1 != path[i].node->count()) break;
            }
        }
        merge_right(tag, path, leaf);
    }
    collapse_root(tag);
    return true;
}

void cdx_file::impl::write_pages()
{
    // In file order: the pages added at the end adjoin, and each run of them is one write.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    window.clear();
    window_at = 0;
    std::vector<std::uint8_t>& run = run_scratch;
    run.clear();
    std::uint32_t run_at = 0;
    std::vector<cdx_node*>& in_run = run_nodes;
    in_run.clear();
    // Only after the write has succeeded are the nodes recorded as matching the file; if it
    // throws, they still count as unwritten. Interior pages stay at 0 and so are always encoded in
    // full.
    const auto write_run = [&] {
        if (!run.empty()) write(run_at, run.data(), static_cast<std::uint32_t>(run.size()));
        run.clear();
        for (cdx_node* n : in_run)
            n->written = n->leaf() ? n->count() : 0;
        in_run.clear();
    };
    for (const std::uint32_t at : touched) {
        cached* c = find(at);
        if (!c || !c->node.dirty) continue;
        cdx_node& n = c->node;
        const tag_state& t = tags[c->tag];
        if (map_writable && static_cast<std::uint64_t>(at) + cdx_page_size <= mapped_length) {
            // Into its place, over what it holds: the mark tells the others that pages
            // are changing. Until it is done, the file holds none of the node as it is.
            const std::size_t kept = std::exchange(n.written, 0);
            cdx_encode(n, t.def.key_length, t.pad, const_cast<std::uint8_t*>(mapped) + at, kept);
            n.written = n.leaf() ? n.count() : 0;
            continue;
        }
        // A page that does not start where the run ends closes it; the next run begins at this
        // page.
        if (!run.empty() && run_at + run.size() != at) write_run();
        if (run.empty()) run_at = at;
        n.written = 0;
        in_run.push_back(&n);
        run.resize(run.size() + cdx_page_size);
        cdx_encode(n, t.def.key_length, t.pad, run.data() + run.size() - cdx_page_size);
    }
    write_run();
    // Cleared only when all writes have gone through, so a failure leaves the pages marked for
    // another attempt.
    for (const std::uint32_t at : touched)
        if (cached* c = find(at)) c->node.dirty = false;
    // The others see every page before the mark goes.
    std::atomic_thread_fence(std::memory_order_release);
}

// The order matters: pages before the roots that lead to them, then the version, and the pending
// word last, so that it stays set while the file is a mix of old and new. An index broken by a
// failed change is never written.
void cdx_file::flush()
{
    impl& d = *d_;
    if (d.broken) cdx_damaged("a change failed halfway");
    if (!d.pending) {
        d.touched.clear();
        ++d.generation;
        return;
    }
    d.write_pages();
    for (tag_state& t : d.tags) {
        if (!t.header_dirty) continue;
        std::uint8_t root[4];
        put_le(root, t.root, 4);
        d.write(t.header + cdx_at_root, root, 4);
        t.header_dirty = false;
    }
    std::uint8_t word[4];
    // Past what the file holds, so that every user sees the counter move.
    d.version = std::max(d.version, d.stored(cdx_at_version)) + 1;
    put_le(word, d.version, 4);
    d.write(cdx_at_version, word, 4);
    put_le(word, 0, 4);
    d.write(cdx_at_pending, word, 4);
    d.pending = false;
    d.touched.clear();
    ++d.generation;
    // Done here because no cached page is dirty any more. Node pointers taken before a flush must
    // not be used after it.
    if (d.cached_pages > cache_limit) {
        d.cache.clear();
        d.cached_pages = 0;
    }
}

} // namespace xbase

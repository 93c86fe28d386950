#include "platform/xbase/row_keys.h"

#include "platform/xbase/record_scope_p.h"
#include "platform/xbase/table_store.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace xbase::detail {

namespace {

bool plain_ascii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

row_keys::row_keys(const table_store& store, const std::vector<const tag*>& tags) : store_(&store)
{
    const table_layout& layout = store.layout();
    const record_scope blank(store, store.blank(), 0);
    for (const tag* t : tags) {
        recipe r;
        r.t = t;
        // Keys of fields alone are copied by key_for as it is; numbers and logicals
        // are no join.
        if (t->kind() == key_kind::character && t->key_length() > 0 && t->raw_fields.empty()) {
            std::vector<std::string> texts = t->key().joined_terms();
            if (texts.empty()) texts.push_back(t->key().source());
            try {
                for (const std::string& whole : texts) {
                    const std::string_view text = trimmed(whole);
                    auto known = std::find_if(terms_.begin(), terms_.end(),
                                              [&](const term& k) { return k.text == text; });
                    if (known == terms_.end()) {
                        term k;
                        k.text = std::string(text);
                        const int f = layout.find(text);
                        if (f >= 0 && layout.fields[f].def.type == field_type::character &&
                            layout.fields[f].null_bit < 0) {
                            k.offset = layout.fields[f].offset;
                            k.width = layout.fields[f].def.width;
                        } else {
                            k.evaluated = expression::compile(text, blank);
                        }
                        terms_.push_back(std::move(k));
                        known = terms_.end() - 1;
                    }
                    r.terms.push_back(static_cast<std::size_t>(known - terms_.begin()));
                }
            } catch (const std::exception&) {
                // A term that does not compile alone: the key is made whole.
                r.terms.clear();
            }
        }
        recipes_.push_back(std::move(r));
    }
    states_.assign(terms_.size(), state::unknown);
    values_.resize(terms_.size());
}

void row_keys::start(const std::uint8_t* rec, long recno)
{
    rec_ = rec;
    recno_ = recno;
    std::fill(states_.begin(), states_.end(), state::unknown);
}

const row_keys::state& row_keys::evaluate(std::size_t i)
{
    state& s = states_[i];
    if (s != state::unknown) return s;
    const term& t = terms_[i];
    try {
        const record_scope scope(*store_, rec_, recno_);
        s = !t.evaluated->evaluate_text(scope, values_[i]) ? state::null
            : plain_ascii(values_[i])                      ? state::text
                                                           : state::not_ascii;
    } catch (const std::exception&) {
        // The whole key tells how it fails, when it reaches this term.
        s = state::failed;
    }
    return s;
}

bool row_keys::key(std::size_t i, std::string& out, bool apply_filter)
{
    const recipe& r = recipes_[i];
    if (r.terms.empty()) return store_->key_for(*r.t, rec_, recno_, out, apply_filter);
    if (const expression* f = apply_filter ? r.t->filter() : nullptr) {
        const record_scope scope(*store_, rec_, recno_);
        if (!f->evaluate_logical(scope)) return false;
    }
    out.clear();
    // As the whole join: a null term makes the key blank, a term beyond plain ASCII or
    // one that fails takes the road of the whole key.
    for (std::size_t ti : r.terms) {
        const term& t = terms_[ti];
        if (!t.evaluated) {
            // As stored: every byte comes back as it was from cp1252 and back.
            out.append(reinterpret_cast<const char*>(rec_ + t.offset),
                       static_cast<std::size_t>(t.width));
            continue;
        }
        const state s = evaluate(ti);
        if (s == state::null) {
            out.clear();
            break;
        }
        if (s != state::text) return store_->key_for(*r.t, rec_, recno_, out, false);
        out += values_[ti];
    }
    out.resize(static_cast<std::size_t>(r.t->key_length()), ' ');
    return true;
}

} // namespace xbase::detail

// The sample documents the build brings in its data folder, opened as a user opens them
// and saved as RAW XML through save-as: the open keeps every text, the writer finds
// nothing to refuse, and the file reads back with the posts' texts.

#include "window_fixture.h"

#include "document/save_document.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace window_test;

// Which rows' texts a comparison takes.
using row_filter = bool (*)(const std::string& part, const std::string& key);

bool document_parts(const std::string& part, const std::string&)
{
    return part >= "05";
}

// Texts and deficode rows of posts and headings: what a RAW XML file carries of part 23.
bool post_texts(const std::string& part, const std::string& key)
{
    return part == "23" && !text::alltrim(key).empty() && key.substr(6) != "CC";
}

class bundled_samples_test : public window_fixture
{
protected:
    void SetUp() override
    {
        window_fixture::SetUp();
        fs::copy(RSX_SOURCE_DIR, root_ / "RSX", fs::copy_options::recursive);
    }

    // The sample's table, memo and index copied into the document folder.
    fs::path sample(const std::string& stem)
    {
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (stem + ext), docs_ / (stem + ext));
        return docs_ / (stem + ".bst");
    }

    // Part, line and text of every live row the filter takes that has a text, sorted.
    // Keys may change on the open (chapter rows of the provisions), texts do not.
    static std::vector<std::string> texts(xbase::table& t, row_filter take)
    {
        std::vector<std::string> out;
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            const std::string part = text::rtrim(t.get("bestekdeel").as_string());
            const std::string txt = text::alltrim(t.get("tekstrtf").as_string());
            if (t.deleted() || txt.empty() || !take(part, t.get("indicatief").as_string()))
                continue;
            out.push_back(part + "|" + std::to_string(t.get("regelnr").as_number()) + "|" + txt);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> window_texts(row_filter take)
    {
        return texts(app_->session().select(active()->name()), take);
    }

    // The texts as the RAW XML reader gives them back: it drops the blanks in front of a
    // fill-in field's "{", which the writer adds one of.
    static std::vector<std::string> as_read_back(std::vector<std::string> texts)
    {
        for (std::string& t : texts)
            for (std::size_t at = t.find('{'); at != std::string::npos; at = t.find('{', at + 1))
                while (at > 0 && t[at - 1] == ' ')
                    t.erase(--at, 1);
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    // What `before` holds that `after` lacks, one a line.
    static std::string missing(const std::vector<std::string>& before,
                               const std::vector<std::string>& after)
    {
        std::vector<std::string> lost;
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                            std::back_inserter(lost));
        std::string out;
        for (const std::string& k : lost)
            out += k + "\n";
        return out;
    }
};

TEST_F(bundled_samples_test, each_opens_keeping_every_text_and_saves_as_raw_xml)
{
    for (const std::string stem : {"voorbeeld", "Voorbeeldbestek"}) {
        SCOPED_TRACE(stem);
        prompts_.questions.clear();
        const fs::path doc = sample(stem);
        std::vector<std::string> stored;
        {
            xbase::session s;
            stored = texts(s.open(doc, "sample"), document_parts);
        }
        app_->doform("bestek1", {doc.string()});
        tarnok::frmbestek* w = active();
        ASSERT_NE(w, nullptr);
        // The open says what it takes away ("Bij het openen zijn deze regels met inhoud
        // verwijderd"): nothing here, and nothing is asked.
        EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions.front().text;
        EXPECT_EQ(missing(stored, window_texts(document_parts)), "");
        const std::vector<std::string> posts = window_texts(post_texts);
        EXPECT_FALSE(posts.empty());

        const fs::path rsx = docs_ / (stem + ".rsx");
        prompts_.answer_file(ui::file_choice{rsx.string()});
        EXPECT_FALSE(tarnok::savebestekas(*w)) << "an export saves nothing";
        EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions.front().text;
        EXPECT_TRUE(fs::is_regular_file(rsx));
        EXPECT_TRUE(w->close());

        // The file reads back (the reader checks it against the schema too) with the
        // texts of the posts.
        app_->doform("bestek1", {rsx.string()});
        ASSERT_NE(active(), nullptr);
        EXPECT_TRUE(prompts_.questions.empty()) << prompts_.questions.front().text;
        EXPECT_EQ(missing(as_read_back(posts), window_texts(post_texts)), "");
        EXPECT_TRUE(active()->close());
    }
}

} // namespace

// The put-back of a hold that ends without its import: a table file that cannot be put
// back is told with the copy that still holds it, and nothing claims the tables are as
// they were.

#include "import_fixture.h"

#include "imports/master_hold.h"

namespace imports_test {
namespace {

class master_hold_put_back : public import_fixture
{
protected:
    // The copy the hold made of `file` in the temp folder.
    fs::path copy_of(const std::string& file) const
    {
        for (const auto& e : fs::directory_iterator(temp_))
            if (e.path().filename().string().find(file) != std::string::npos) return e.path();
        return {};
    }
};

TEST_F(master_hold_put_back, a_file_that_cannot_be_put_back_is_told_and_its_copy_kept)
{
    struct way
    {
        const char* reason;
        bool through_finish; // a failed rebuild, else an error on the way (the hold dies)
    };
    for (const way w : {way{"error_on_the_way", false}, way{"failed_rebuild", true}}) {
        SCOPED_TRACE(w.reason);
        const std::string memo = bytes_of(data_ / "_element.fpt");
        prompter_.questions.clear();
        fs::path copy;
        {
            tarnok::master_hold hold(env_, {tarnok::master_hold::element_table()});
            ASSERT_TRUE(hold.held());
            copy = copy_of("_element.fpt");
            ASSERT_FALSE(copy.empty());
            // The import's damage (any change to the table file will do: the hold puts
            // the files back byte for byte), and a folder where the memo file is to come back.
            tari().append_blank();
            fs::remove(data_ / "_element.fpt");
            fs::create_directory(data_ / "_element.fpt");
            if (w.through_finish) {
                env_.rebuild = [](xbase::session&, std::string_view,
                                  const tarnok::index_folders&) -> tarnok::index_report {
                    throw std::runtime_error("rebuild");
                };
                prompter_.answer(ui::button::ok);
                EXPECT_FALSE(hold.finish_or_restore());
            } else {
                prompter_.answer(ui::button::ok);
            }
        }
        ASSERT_EQ(prompter_.questions.size(), 1u);
        EXPECT_EQ(prompter_.questions[0].text,
                  tarnok::put_back_failed(data_ / "_element.fpt", copy));
        EXPECT_EQ(bytes_of(copy), memo) << "the copy holds the file as it was";
        EXPECT_EQ(prompter_.answers_left(), 0u);
        // The user puts it back by hand.
        fs::remove(data_ / "_element.fpt");
        fs::rename(copy, data_ / "_element.fpt");
        env_.rebuild = {};
        s_.close_all();
        open_shared();
    }
}

TEST_F(master_hold_put_back, a_hold_put_back_leaves_the_tables_as_they_were_and_no_copy)
{
    const auto before = table_files();
    {
        tarnok::master_hold hold(
            env_, {tarnok::master_hold::element_table(), tarnok::master_hold::link_table()});
        ASSERT_TRUE(hold.held());
        // Any change to the table files: the hold puts them back byte for byte.
        tari().append_blank();
        pm().append_blank();
    }
    EXPECT_TRUE(prompter_.questions.empty());
    EXPECT_TRUE(fs::is_empty(temp_));
    s_.close_all();
    EXPECT_EQ(table_files(), before);
}

} // namespace
} // namespace imports_test

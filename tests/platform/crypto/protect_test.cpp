#include "platform/crypto/protect.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class protect_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        key_ = root_ / "tarnokv8" / "key";
    }

    static std::string contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static mode_t mode_of(const fs::path& file)
    {
        struct stat st
        {
        };
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        return st.st_mode & 0777;
    }

    QTemporaryDir dir_; // removed with the fixture
    fs::path root_;
    fs::path key_;
};

// Flips the top bit of the 6-bit group of one base64 digit, so the decoded bytes always change.
std::string flip_digit(std::string text, std::size_t pos)
{
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    text[pos] = alphabet[alphabet.find(text[pos]) ^ 32];
    return text;
}

TEST_F(protect_test, round_trips_values)
{
    const std::string long_value(100000, 'x');
    const std::string values[] = {
        "",
        "geheim",
        "wachtwoord met spaties en = en ; en \"quotes\"",
        "financiële €uro ✓ 漢字",
        std::string("nul\0byte\nline\r\n", 16),
        long_value,
    };
    for (const auto& plain : values) {
        std::string sealed = crypto::protect(plain, key_);
        EXPECT_TRUE(crypto::is_protected(sealed));
        if (plain.size() >= 4) {
            EXPECT_EQ(sealed.find(plain), std::string::npos);
        }
        EXPECT_EQ(crypto::unprotect(sealed, key_), plain) << "length " << plain.size();
    }
}

TEST_F(protect_test, output_is_printable_and_never_repeats)
{
    std::string first = crypto::protect("geheim", key_);
    std::string second = crypto::protect("geheim", key_);
    EXPECT_NE(first, second);
    for (char c : first.substr(5))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' ||
                    c == '=')
            << "character " << int(c);
    EXPECT_EQ(crypto::unprotect(second, key_), "geheim");
}

TEST_F(protect_test, tells_protected_from_clear_values)
{
    struct row
    {
        std::string text;
        bool protected_form;
    };
    const row rows[] = {
        {"", false},           {"geheim", false},
        {"enc1:", false},      {"ENC1:abcd", false},
        {" enc1:abcd", false}, {"enc1:abcd", true},
        {"enc2:abcd", false},  {crypto::protect("x", key_), true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(crypto::is_protected(r.text), r.protected_form) << r.text;
}

TEST_F(protect_test, detects_any_changed_digit)
{
    std::string sealed = crypto::protect("proxy-wachtwoord", key_);
    std::size_t digits = sealed.find_first_of('=', 5);
    if (digits == std::string::npos) digits = sealed.size();
    for (std::size_t pos = 5; pos < digits; ++pos)
        EXPECT_EQ(crypto::unprotect(flip_digit(sealed, pos), key_), std::nullopt)
            << "digit " << pos;
}

TEST_F(protect_test, rejects_malformed_text)
{
    std::string sealed = crypto::protect("geheim", key_);
    const std::string texts[] = {
        "geheim",
        "enc1:",
        "enc1:!!!!",
        "enc1:QUJD",                    // decodes, but far too short for nonce and tag
        "enc1:" + sealed.substr(5, 16), // cut off
        sealed.substr(0, sealed.size() - 4),
        sealed + "AAAA",
        "enc1: " + sealed.substr(5),
        "enc1:" + sealed.substr(5) + "\n",
    };
    for (const auto& text : texts)
        EXPECT_EQ(crypto::unprotect(text, key_), std::nullopt) << text;
}

TEST_F(protect_test, value_of_another_key_does_not_unprotect)
{
    fs::path other = root_ / "other" / "key";
    std::string sealed = crypto::protect("geheim", key_);
    std::string sealed_other = crypto::protect("geheim", other);
    EXPECT_NE(contents(key_), contents(other));
    EXPECT_EQ(crypto::unprotect(sealed, other), std::nullopt);
    EXPECT_EQ(crypto::unprotect(sealed_other, key_), std::nullopt);
}

TEST_F(protect_test, unprotect_without_key_file_answers_nothing_and_makes_none)
{
    std::string sealed = crypto::protect("geheim", key_);
    fs::path missing = root_ / "elsewhere" / "key";
    EXPECT_EQ(crypto::unprotect(sealed, missing), std::nullopt);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(protect_test, key_is_made_once_owner_only)
{
    ASSERT_FALSE(fs::exists(key_));
    std::string sealed = crypto::protect("geheim", key_);
    ASSERT_TRUE(fs::is_regular_file(key_));
    EXPECT_EQ(fs::file_size(key_), 32u);
    EXPECT_EQ(mode_of(key_), 0600u);
    EXPECT_EQ(mode_of(key_.parent_path()), 0700u);
    std::string key_bytes = contents(key_);

    crypto::protect("nog een", key_);
    EXPECT_EQ(contents(key_), key_bytes);
    EXPECT_EQ(crypto::unprotect(sealed, key_), "geheim");
    // Only the key is left behind, no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(key_.parent_path()), {}), 1);
}

TEST_F(protect_test, refuses_key_file_open_to_others)
{
    std::string sealed = crypto::protect("geheim", key_);
    for (mode_t mode : {0644, 0640, 0604, 0660, 0606, 0700}) {
        ASSERT_EQ(::chmod(key_.c_str(), mode), 0);
        bool open_to_others = (mode & 077) != 0;
        if (open_to_others) {
            EXPECT_THROW(crypto::protect("x", key_), crypto::error) << std::oct << mode;
            EXPECT_THROW(crypto::unprotect(sealed, key_), crypto::error) << std::oct << mode;
        } else {
            EXPECT_EQ(crypto::unprotect(sealed, key_), "geheim") << std::oct << mode;
        }
    }
    ASSERT_EQ(::chmod(key_.c_str(), 0600), 0);
    EXPECT_EQ(crypto::unprotect(sealed, key_), "geheim");
}

TEST_F(protect_test, refuses_damaged_or_foreign_key_files)
{
    fs::create_directories(key_.parent_path());
    {
        std::ofstream(key_, std::ios::binary) << "too short";
    }
    ::chmod(key_.c_str(), 0600);
    EXPECT_THROW(crypto::protect("x", key_), crypto::error);

    fs::remove(key_);
    fs::path target = root_ / "target";
    crypto::protect("x", target);
    fs::create_symlink(target, key_);
    EXPECT_THROW(crypto::protect("x", key_), crypto::error);

    fs::remove(key_);
    fs::create_directory(key_);
    EXPECT_THROW(crypto::protect("x", key_), crypto::error);
}

TEST_F(protect_test, error_message_names_the_file_not_the_key)
{
    crypto::protect("geheim", key_);
    std::string key_bytes = contents(key_);
    ::chmod(key_.c_str(), 0644);
    try {
        crypto::protect("geheim", key_);
        FAIL() << "no error";
    } catch (const crypto::error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find(key_.string()), std::string::npos) << what;
        EXPECT_EQ(what.find(key_bytes), std::string::npos);
        EXPECT_EQ(what.find("geheim"), std::string::npos);
    }
}

// Sets an environment variable for the span of a test and puts the old value back.
struct env_guard
{
    std::string name;
    std::optional<std::string> saved;
    env_guard(std::string n, const char* value) : name(std::move(n))
    {
        if (const char* old = std::getenv(name.c_str())) saved = old;
        ::setenv(name.c_str(), value, 1);
    }
    ~env_guard()
    {
        if (saved)
            ::setenv(name.c_str(), saved->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

TEST(default_key_file, follows_xdg_config_home_else_home)
{
    env_guard home("HOME", "/home/someone");
    {
        env_guard config("XDG_CONFIG_HOME", "/tmp/config-here");
        EXPECT_EQ(crypto::default_key_file(), fs::path("/tmp/config-here/tarnokv8/key"));
    }
    // Empty or relative values are not valid by the XDG rules.
    for (const char* value : {"", "relative"}) {
        env_guard config("XDG_CONFIG_HOME", value);
        EXPECT_EQ(crypto::default_key_file(), fs::path("/home/someone/.config/tarnokv8/key"));
    }
}

} // namespace

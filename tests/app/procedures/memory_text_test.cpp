#include "app/procedures/memory_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(memory_text, texts_read_back_from_an_address)
{
    const std::string narrow = "Bestek\0rest"s;
    EXPECT_EQ(tarnok::memchar2str(narrow.data()), "Bestek");
    EXPECT_EQ(tarnok::memchar2str(nullptr), "");

    // "AĀ" (U+0041 U+0100): the zero high byte of A and the zero low byte of Ā lie side by
    // side without ending the text.
    const std::string wide = "A\0\0\x01"
                             "B\0\0\0x\0"s;
    EXPECT_EQ(tarnok::memwchar2str(wide.data()), "A\0\0\x01"
                                                 "B\0"s);
    EXPECT_EQ(tarnok::memwchar2str("\0\0"), "");

    // A terminator that would straddle two 16-byte steps is still found.
    const std::string block = "0123456789abcde\r\nnext\r\n";
    EXPECT_EQ(tarnok::mem2str(block.data(), "\r\n"), "0123456789abcde");
    EXPECT_EQ(tarnok::mem2str(block.data(), "\0"s), block);
    EXPECT_EQ(tarnok::mem2str(block.data(), ""), "");
}

TEST(memory_text, pchar_holds_a_zero_terminated_copy)
{
    tarnok::PChar verb("properties");
    ASSERT_NE(verb.GetAddr(), nullptr);
    EXPECT_EQ(verb.getAllocSize(), 11u);
    EXPECT_EQ(verb.getValue(), "properties\0"s);
    EXPECT_EQ(tarnok::memchar2str(verb.GetAddr()), "properties");

    verb.setValue("");
    EXPECT_EQ(verb.getValue(), "\0"s);
    verb.ReleaseString();
    EXPECT_EQ(verb.GetAddr(), nullptr);
    EXPECT_EQ(verb.getAllocSize(), 0u);
    EXPECT_EQ(verb.getValue(), "");
}

} // namespace

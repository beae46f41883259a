// Bytes from files and the command line shown in messages: nothing a terminal acts on gets
// through raw, and what is shown tells the bytes apart.

#include <gtest/gtest.h>

#include <string>

#include "session/PrintableText.h"

namespace {

TEST(PrintableText, ControlBytesAndInvalidUtf8AreEscapedAndTextIsKept) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"session.txt", "session.txt"},
        {" ~!\"#$%&'()*+,-./:;<=>?@[]^_`{|}", " ~!\"#$%&'()*+,-./:;<=>?@[]^_`{|}"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},  // a title change
        {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},        // a screen clear
        {std::string("a\0b", 3), "a\\x00b"},         // NUL
        {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},      // tab, CR, LF, DEL
        {"\\x1b", "\\\\x1b"},                        // a backslash, told from an escape
        {"s\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "s\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},                             // C1 CSI, valid UTF-8 but a control
        {"\xc2\xa0", "\xc2\xa0"},                      // the first character after the C1s
        {"\xff\xfe", "\\xff\\xfe"},                    // never UTF-8
        {"\xc3", "\\xc3"},                             // cut off
        {"\xc3(", "\\xc3("},                           // a lead byte without its follower
        {"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong '/'
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},           // an overlong '/' in three bytes
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\x80", "\\x80"},                             // a follower alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(printableText(c.bytes), c.shown);
    }
}

}  // namespace

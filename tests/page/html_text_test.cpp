// Text from korvant's files on the page: HTML's special characters as entities, the DOS
// character set's upper half as UTF-8, control bytes as blanks.
#include <gtest/gtest.h>

#include "page/html_text.h"

namespace page_test {
namespace {

TEST(HtmlTextTest, DosTextBecomesSafeUtf8) {
    const struct {
        std::string dos;
        std::string html;
    } cases[] = {
        {"Cy <Fast> & Co", "Cy &lt;Fast&gt; &amp; Co"},
        {"O'Neil \"Flash\"", "O&#39;Neil &quot;Flash&quot;"},
        {"Ren\x82 Arnoux", "Ren\xc3\xa9 Arnoux"},              // 130: e acute, U+00E9
        {"M\x81ller", "M\xc3\xbcller"},                        // 129: u diaeresis, U+00FC
        {"\xb0\xdb\xff", "\xe2\x96\x91\xe2\x96\x88\xc2\xa0"},  // shade, block, no-break space
        {"tab\there\x1b\x7f", "tab here  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page::escapeHtml(c.dos), c.html) << c.dos;
    }
}

}  // namespace
}  // namespace page_test

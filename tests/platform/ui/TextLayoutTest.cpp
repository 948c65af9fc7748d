#include <gtest/gtest.h>

#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayout.h"

using namespace platform;

namespace {

// Without a loaded font the measure is the estimate: Latin 0.5 em, CJK 1 em. At size 10 a
// Latin letter is 5 wide and a Chinese character 10.
std::vector<std::string> lines(std::string_view text, float width) {
    std::vector<TextLine> out;
    breakLines(text, 10.f, width, out);
    std::vector<std::string> s;
    for (const auto& l : out) s.emplace_back(text.substr(l.begin, l.end - l.begin));
    return s;
}

TEST(TextLayout, EnglishBreaksBetweenWords) {
    EXPECT_EQ(lines("Heal 30% of hit points", 60.f),
              (std::vector<std::string>{"Heal 30% of ", "hit points"}));
}

TEST(TextLayout, ChineseBreaksBetweenAnyTwoCharacters) {
    EXPECT_EQ(lines("请先同意隐私协议", 35.f), (std::vector<std::string>{"请先同", "意隐私", "协议"}));
}

// A line never begins with a comma or full stop, and breaks after a phrase's closing mark when
// the line is half full there, so no word (确定) is split across lines.
TEST(TextLayout, ChineseBreaksAfterPunctuationAndNeverBeforeIt) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"离开战斗算作失败，已拾取的金币照常结算。确定离开吗？",
         120.f,
         {"离开战斗算作失败，", "已拾取的金币照常结算。", "确定离开吗？"}},
        {"结算。确定离开吗？", 35.f, {"结算。", "确定离", "开吗？"}},
        {"好，确定", 20.f, {"好，", "确定"}},
        {"请先同意隐私协议", 35.f, {"请先同", "意隐私", "协议"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lines(c.text, c.width), c.want);
    }
}

TEST(TextLayout, MixedTextBreaksAtEitherKindOfPlace) {
    // Up to the space the first line is 20 + 10 = 30 wide and just fits; the space would make it
    // 35 but does not count.
    EXPECT_EQ(lines("等级Lv 12", 30.f), (std::vector<std::string>{"等级Lv ", "12"}));
    EXPECT_EQ(lines("等级Lv 12", 20.f), (std::vector<std::string>{"等级", "Lv ", "12"}));
}

TEST(TextLayout, AWordWiderThanTheLineIsCut) {
    EXPECT_EQ(lines("abcdefghij", 20.f), (std::vector<std::string>{"abcd", "efgh", "ij"}));
}

TEST(TextLayout, LineBreaksAlwaysBreakAndNoWidthMeansNoWrapping) {
    EXPECT_EQ(lines("one\ntwo three", 0.f), (std::vector<std::string>{"one", "two three"}));
    EXPECT_EQ(lines("", 50.f), (std::vector<std::string>{""}));
}

TEST(TextLayout, LineWidthsLeaveOutTheBreakingSpace) {
    std::vector<TextLine> out;
    breakLines("ab cd", 10.f, 12.f, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].width, 10.f);
    EXPECT_FLOAT_EQ(out[1].width, 10.f);
}

TEST(TextLayout, MalformedUtf8NeitherCrashesNorStalls) {
    // The first two bytes of a three-byte character, then a byte that UTF-8 never uses, then a
    // lead byte at the very end.
    const std::string bad =
        "ok\xE4\xBD"
        "x\xFF\xC3";
    std::vector<TextLine> out;
    breakLines(bad, 10.f, 10.f, out);
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(out.back().end, bad.size());
}

}  // namespace

#include "AppSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(AppSettings, FirstRunNoticeSeparatesItsLinesWithTwoBareCarriageReturns) {
    const std::string_view notice = AppSettings::FirstRunNotice;
    const std::string_view first = "本版本支持 IE 浏览器  不支持 Netscape 浏览器";
    const std::string_view second = "    = 下次运行时将不再出现本提示信息 =";
    ASSERT_EQ(notice.size(), first.size() + 2 + second.size());
    EXPECT_EQ(notice.substr(0, first.size()), first);
    EXPECT_EQ(notice.substr(first.size(), 2), "\r\r");
    EXPECT_EQ(notice.substr(first.size() + 2), second);
    EXPECT_EQ(notice.find('\n'), std::string_view::npos);
}

TEST(AppSettings, AddressesStayUnderReservedExampleDomains) {
    for (std::string_view address :
         {AppSettings::HomePageAddress, AppSettings::WebAddress, AppSettings::MailAddress}) {
        SCOPED_TRACE(address);
        const bool example = address.find("example.com") != std::string_view::npos ||
                             address.find("example.org") != std::string_view::npos;
        EXPECT_TRUE(example);
    }
    EXPECT_NE(AppSettings::HomePageAddress, AppSettings::WebAddress);
}

} // namespace

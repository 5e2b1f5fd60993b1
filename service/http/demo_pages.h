#pragma once

#include <span>
#include <string_view>

namespace service {

// A self-contained demo page: UTF-8 HTML that loads nothing from elsewhere.
struct DemoPage
{
    std::string_view path;
    std::string_view html;
};

// The advertisement page ("/gg/mini/domain1123.asp") and the message board ("/" and its
// second page "/board/2"), so that the client's side panels have real pages by default.
std::span<const DemoPage> demoPages();

} // namespace service

// stories/Colors.h
//
// The named card colours: six lower-case hex digits (red, green, blue), turned into opaque
// colours by KelvaneColorTools::StringToColor where they are used.
#pragma once

class Colors {
public:
    static constexpr const char* BACKGROUND_COLOR_DARK_BLUE = "357ef3";
    static constexpr const char* BACKGROUND_COLOR_RED = "da4336";
    static constexpr const char* BACKGROUND_COLOR_DARK_GREEN = "109d58";
    static constexpr const char* BACKGROUND_COLOR_DARK_GRAY = "222222";
    static constexpr const char* BACKGROUND_COLOR_LIGHT_GRAY = "a4b6ba";
    static constexpr const char* BACKGROUND_COLOR_YELLOW = "f0c100";
    static constexpr const char* BACKGROUND_COLOR_ORANGE = "f3830b";
    static constexpr const char* BACKGROUND_COLOR_MIDDLE_GRAY = "858585";
    static constexpr const char* BACKGROUND_COLOR_LIGHT_BLUE = "08bbf0";
    static constexpr const char* BACKGROUND_COLOR_LIGHT_GREEN = "87bb37";
    static constexpr const char* BACKGROUND_COLOR_BLUE_GRAY = "34495e";
    static constexpr const char* BACKGROUND_COLOR_PINK = "f43c5b";
    static constexpr const char* BACKGROUND_COLOR_GREEN_GRAY = "157b7f";
    static constexpr const char* BACKGROUND_COLOR_PURPLE = "8e44ad";
};

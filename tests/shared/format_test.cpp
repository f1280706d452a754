// printf-style formats checked against their arguments: while compiling for
// a format written in the call, while running for one chosen from a table.

#include "shared/exception.h"
#include "shared/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zelk {
namespace {


template <class... Args>
constexpr bool Fits(const char* format) {
    return detail::FormatFits(format, detail::FormatKinds<Args...>, sizeof...(Args));
}

enum TFormatTestColour { ftRed };

// What fits is known to the compiler: the check of a call is the same
// reading of the format.
static_assert(Fits<std::string, int, long long, std::size_t, double, char>(
    "%s %5d %lld %zu %-8.3f %c %%"));
static_assert(Fits<int, int>("%*d"));
static_assert(Fits<const char*, TFormatTestColour, unsigned>("%.20s %d %X"));
static_assert(Fits<>("100%%"));
static_assert(Fits<std::int64_t>("%ld"));
static_assert(Fits<long double>("%Lg"));
static_assert(Fits<const void*>("%p"));

static_assert(!Fits<std::string>("%d"), "a text for a number");
static_assert(!Fits<int>("%s"), "a number for a text");
static_assert(!Fits<long long>("%d"), "eight bytes for four");
static_assert(!Fits<int>("%lld"), "four bytes for eight");
static_assert(!Fits<double>("%d"), "a double for an integer");
static_assert(!Fits<int>("%f"), "an integer for a double");
static_assert(!Fits<int>("%d %d"), "too few arguments");
static_assert(!Fits<int, int>("%d"), "too many arguments");
static_assert(!Fits<>("%"), "a format cut off");
static_assert(!Fits<int>("%n"), "%n writes");
static_assert(!Fits<int>("%1$d"), "positional arguments");
static_assert(!Fits<std::string>("%ls"), "wide texts");

TEST(FormatTest, ATextOfEveryKind) {
    EXPECT_EQ(Format("%s=%d|%5.2f|%c|%llX|%%", std::string("a"), -3, 1.5, 'z', 255ULL),
              "a=-3| 1.50|z|FF|%");
    EXPECT_EQ(Format("%d", ftRed), "0");
}

TEST(FormatTest, AChosenFormatThatDoesNotFitIsRefused) {
    const char* const formats[] = {"%s %s", "%d", "%s"};
    EXPECT_EQ(FormatChosen(formats[0], std::string("a"), "b"), "a b");
    EXPECT_EQ(FormatChosen(formats[1], 7), "7");
    try {
        FormatChosen(formats[2], 7);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Format '%s' invalid or incompatible with argument");
    }
    EXPECT_THROW(FormatChosen(formats[0], std::string("a")), EConvertError);
}

}  // namespace
}  // namespace zelk

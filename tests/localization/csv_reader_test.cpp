// The kit's CSV reader: records over several lines, quoted cells, and texts that are not well formed.

#include <gtest/gtest.h>

#include "localization/csv_reader.h"

namespace {

using Corvid::Localization::CsvConfig;
using Corvid::Localization::CsvReader;
using Corvid::Localization::CsvRow;
using Rows = std::vector<CsvRow>;

// Compares whole results of the CSV reader, row by row and cell by cell, with what each text
// should give. Each ReadCase becomes a test of its own with the default format, a separate test
// swaps in another delimiter and quotation mark, and a plain loop covers malformed texts. A record
// still inside quotes when the text ends is expected to vanish, while complete records before it
// stay.
struct ReadCase {
    const char* name;
    std::string text;
    Rows rows;
};

class CsvReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReading, GivesTheRows) { EXPECT_EQ(CsvReader().Read(GetParam().text), GetParam().rows); }

// The lambda turns each case's name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kit, CsvReading,
    ::testing::Values(
        ReadCase{"QuotedCommaQuoteAndLineBreak", "key,\"Tap, then \"\"go\"\"\nnow\",x\n",
                 {{"key", "Tap, then \"go\"\nnow", "x"}}},
        ReadCase{"LineBreakInsideQuotesJoinsWithOneLineFeed", "a,\"one\r\ntwo\rthree\",b\r\nc,d", {{"a", "one\ntwo\nthree", "b"}, {"c", "d"}}},
        ReadCase{"EveryLineEnding", "a,1\nb,2\r\nc,3\rd,4", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        ReadCase{"EmptyLinesKeptInsideAQuotedCell", "k,\"x\n\n\ny\"", {{"k", "x\n\n\ny"}}},
        ReadCase{"TrailingDelimitersAddNoCell", "key,English,Russian,,\nk,v,,\n", {{"key", "English", "Russian"}, {"k", "v"}}},
        ReadCase{"EmptyCellInsideTheRowStays", "k,,v", {{"k", "", "v"}}},
        ReadCase{"QuotedCellAtTheEnd", "k,\"v\"", {{"k", "v"}}},
        ReadCase{"EmptyQuotedCell", "k,\"\",v", {{"k", "", "v"}}},
        ReadCase{"AStrayMarkInsideAQuotedCellLetsTheRestThrough", "k,\"ab\"c,d", {{"k", "abc,d"}}},
        ReadCase{"UnfinishedRecordAtTheEndIsDropped", "a,b\nk,\"never closed\nstill open", {{"a", "b"}}},
        ReadCase{"RecordsOfEmptyCellsAreSkipped", "key,English\n,,,\n\"\",\"\"\n,\nk,v", {{"key", "English"}, {"k", "v"}}},
        ReadCase{"EmptyLinesAreSkipped", "\n\na,b\n\n\r\nc,d\n\n", {{"a", "b"}, {"c", "d"}}},
        ReadCase{"ByteOrderMarkIsNotPartOfTheFirstCell", "\xEF\xBB\xBFKey,English\nk,v", {{"Key", "English"}, {"k", "v"}}},
        ReadCase{"NothingAtAll", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReader, ReadsWithItsOwnDelimiterAndQuotationMark) {
    // Inside the marks a delimiter is plain text and a doubled mark stands for one, so 'a;b,
    // ''c''' is the single cell a;b, 'c'.
    CsvReader reader(CsvConfig{';', "\n", '\''});
    EXPECT_EQ(reader.Read("k;'a;b, ''c''';d\n"), (Rows{{"k", "a;b, 'c'", "d"}}));
    EXPECT_EQ(CsvConfig::Default().Delimiter, ',');
    EXPECT_EQ(CsvConfig::Default().QuotationMark, '"');
    EXPECT_EQ(CsvConfig::Default().NewLineMark, "\r\n");
}

// Texts no editor writes: each reads to some rows without reading past the text (the sanitizers
// watch) and a lone mark at the end of a record is no cell text.
TEST(CsvReader, MalformedRecordsReadWithoutFault) {
    // Count the marks after the a: two are one escaped mark, so the cell never closes and the
    // record is dropped; with three, the first two give a mark and the third closes the cell,
    // leaving a".
    const std::vector<std::pair<std::string, Rows>> cases = {
        {"\"", {}},
        {"\"\"", {}},
        {"k,\"", {}},
        {"k,\"\"\"", {}},
        {"\",\"", {{","}}},
        {"k,\"a\"\"", {}},
        {"k,\"a\"\"\"", {{"k", "a\""}}},
        {"\"k\",", {{"k"}}},
        {",,k", {{"", "", "k"}}},
    };
    for (const auto& [text, rows] : cases) EXPECT_EQ(CsvReader().Read(text), rows) << text;
}

}  // namespace

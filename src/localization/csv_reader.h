#pragma once
// The localization kit's CSV reader. It trusts nothing in the text: any bytes give rows (possibly
// none), never an error, and nothing is read outside the text.
//
// A record is one line, or several while it holds an odd number of quotation marks (a quoted cell
// with line breaks); a record still open when the text ends is dropped. Lines end at LF, CR or CRLF,
// and inside a record they are joined with one LF. A quoted cell ends at a quotation mark that is
// last in the record or followed by the delimiter; any other character after a quotation mark is
// copied, so a doubled mark gives one. Empty cells at the end of a row are removed, and a row left
// with no cells (an empty line, or one of delimiters only) is skipped.

#include <string>
#include <string_view>
#include <vector>

namespace Corvid::Localization {

struct CsvConfig {
    char Delimiter = ',';
    std::string NewLineMark = "\r\n";  // how a writer would end lines; the reader accepts every ending
    char QuotationMark = '"';

    static CsvConfig Default() { return {}; }
};

using CsvRow = std::vector<std::string>;

class CsvReader {
public:
    explicit CsvReader(CsvConfig config = CsvConfig::Default()) : config(std::move(config)) {}

    std::vector<CsvRow> Read(std::string_view csvFileContents) const;
    // One record's cells, empty cells at its end removed.
    CsvRow ParseLine(std::string_view record) const;

private:
    CsvConfig config;
};

}  // namespace Corvid::Localization

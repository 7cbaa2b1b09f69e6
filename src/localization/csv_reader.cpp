#include "localization/csv_reader.h"

#include <algorithm>
#include <cstddef>

namespace Corvid::Localization {

namespace {

// The next line of `text` from `pos`, without its ending; `pos` moves past the ending.
std::string_view NextLine(std::string_view text, size_t& pos) {
    const size_t start = pos;
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    pos = end;
    if (pos < text.size()) pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    return text.substr(start, end - start);
}

}  // namespace

std::vector<CsvRow> CsvReader::Read(std::string_view text) const {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // an editor's byte-order mark
    std::vector<CsvRow> rows;
    size_t pos = 0;
    while (pos < text.size()) {
        std::string_view first = NextLine(text, pos);
        std::string record(first);
        size_t quotes = std::count(first.begin(), first.end(), config.QuotationMark);
        bool open = quotes % 2 == 1;
        while (open && pos < text.size()) {
            std::string_view line = NextLine(text, pos);
            record += '\n';
            record.append(line);
            quotes += std::count(line.begin(), line.end(), config.QuotationMark);
            open = quotes % 2 == 1;
        }
        if (open || record.empty()) continue;  // unfinished at the end of the text, or an empty line
        CsvRow row = ParseLine(record);
        if (!row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

CsvRow CsvReader::ParseLine(std::string_view record) const {
    const char quote = config.QuotationMark;
    const char delimiter = config.Delimiter;
    CsvRow cells;
    size_t i = 0;
    while (i < record.size()) {
        std::string cell;
        if (record[i] == quote) {
            ++i;
            while (i < record.size()) {
                if (record[i] != quote) {
                    cell += record[i++];
                    continue;
                }
                if (i + 1 == record.size()) {  // the closing mark ends the record
                    ++i;
                    break;
                }
                if (record[i + 1] == delimiter) {
                    i += 2;
                    break;
                }
                cell += record[i + 1];  // "" gives one mark; a stray mark lets the next character through
                i += 2;
            }
        } else {
            const size_t end = std::min(record.find(delimiter, i), record.size());
            cell.assign(record.substr(i, end - i));
            i = end == record.size() ? end : end + 1;
        }
        cells.push_back(std::move(cell));
    }
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

}  // namespace Corvid::Localization

// Fuzz target over the localization kit from outside: the CSV reader, then the plural constructions
// of every cell, as a kit text reaches them.
//
//   cmake --preset fuzz && cmake --build --preset fuzz --target fuzz_lockit
//   build/fuzz/fuzz/fuzz_lockit -max_total_time=60 corpus resources/Lockit.csv

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "localization/csv_reader.h"
#include "localization/plural_forms.h"
#include "platform/log.h"

namespace {

const bool logOff = [] {
    Platform::Log::SetEnabled(false);  // every bad construction would log a line
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto rows = Corvid::Localization::CsvReader().Read(text);
    for (const auto& row : rows) {
        // What the reader promises: no row without cells, no empty cell at a row's end.
        if (row.empty() || row.back().empty()) __builtin_trap();
        for (const auto& cell : row) {
            const auto shown = Corvid::Localization::ProcessPluralForms(cell, {"1", "22", "x"}, Platform::SystemLanguage::Polish);
            if (shown.size() > cell.size()) __builtin_trap();  // forms only ever shorten a text
        }
    }
    return 0;
}

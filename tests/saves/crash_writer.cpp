// Writes saves in a loop until killed. After each completed write it prints the state's number on
// stdout, so whoever kills it knows the last state that reached the disk.
//
//   save_crash_writer FOLDER FIRST

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "saves/saves.h"
#include "test_records.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    using namespace SaveTests;
    Platform::LogCapture quiet;  // write errors would show up as a missing number
    Codec codec;
    LocalSaveWorker worker{std::filesystem::path(argv[1])};
    for (long n = std::atol(argv[2]);; ++n) {
        auto model = SampleModel(static_cast<int>(n));
        // Every record carries the number, so a mix of two states shows.
        auto progress = std::make_shared<ProgressSave>(*model.Get<ProgressSave>());
        progress->name = std::string(static_cast<size_t>(n % 700), 'x');
        model.Components[0] = progress;
        if (!worker.Write(codec.Pack(model), std::nullopt).Get()) return 1;
        auto line = std::to_string(n) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) return 1;
    }
}

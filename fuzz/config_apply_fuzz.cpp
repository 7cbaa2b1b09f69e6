// Fuzz target over the config apply path as the program runs it: the first byte picks one of the
// program's config keys, the rest is that key's remote value. The whole program boots headless over
// a fresh data folder with that remote document, applies the value through the real record binding
// (bounds, cache, built-in fall-back) and the bot plays until its first hit scores, a level ends or
// the frame cap is reached.
//
//   cmake --preset fuzz && cmake --build --preset fuzz --target fuzz_config_apply
//   build/fuzz/fuzz/fuzz_config_apply -max_len=4096 tests/data/configs/apply

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/modules.h"
#include "app/scenes.h"
#include "configs/configs.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

// Every key the program's records read; a multi key is given one name under its prefix.
std::vector<std::string> ProgramKeys() {
    std::vector<std::string> keys;
    const auto records = Splotter::ProgramConfigRecords();
    for (auto& entry : records.Entries()) {
        auto record = entry.create();
        for (auto& property : *record.properties)
            keys.push_back(property.EffectiveKey() + (property.isMultiConfig ? "fuzz" : ""));
    }
    return keys;
}

// A folder of this process, emptied between inputs.
class Scratch {
public:
    Scratch() : path(fs::temp_directory_path() / ("splotter-fuzz-apply-" + std::to_string(::getpid()))) {}
    ~Scratch() { Clear(); }
    void Clear() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    const fs::path path;
};

constexpr long FrameCap = 1800;  // 30 s of play: the bot fires within its give-up time and a ball lands

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::vector<std::string> keys = ProgramKeys();
    static Scratch scratch;
    static bool quiet = (Platform::Log::SetEnabled(false), true);  // every refusal would drown the output
    (void)quiet;
    if (size == 0) return 0;
    const std::string& key = keys[data[0] % keys.size()];
    const std::string value(reinterpret_cast<const char*>(data) + 1, size - 1);

    scratch.Clear();
    fs::create_directories(scratch.path / "data");
    auto remote = scratch.path / "remote.json";
    // A value that is not UTF-8 cannot be put in a JSON document: the outside service sends text.
    std::string document;
    try {
        document = nlohmann::json{{"parameters", {{key, value}}}}.dump();
    } catch (const nlohmann::json::exception&) {
        return -1;  // not added to the corpus
    }
    std::ofstream(remote) << document;

    auto record = std::make_shared<Orvane::Splotter::AutoPlayRecord>();
    {
        Platform::EngineOptions options;
        options.dataPath = scratch.path / "data";
        Platform::Engine engine(options);
        Corvid::AppEnvironment environment{Corvid::BuildType::Release, Corvid::PlatformType::Android};  // the shipped build
        Splotter::ProgramAssembly program(engine, {Splotter::ProgramModules(), environment, remote.string(), std::nullopt,
                                                   {true, std::nullopt}, record, std::make_shared<Splotter::SavedOnDisk>()});
        program.Start();
        for (long frame = 0; frame < FrameCap && !engine.App().quitRequested; ++frame) {
            engine.Step(1.0f / 60.0f);
            if (record->runScore != 0 || !record->levels.empty()) break;
        }
    }
    return 0;
}

// Reading and writing cache.dat, off the main thread where there is a pool.

#include "configs/config_cache.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/util.h"

namespace Corvid::Configs {

using Platform::Log;

namespace {

// A regular file only, and never past the cap: a pipe or a device here must not hold start-up.
Task<std::optional<std::vector<unsigned char>>> ReadCacheBytes(const std::filesystem::path& file) {
    using Result = Task<std::optional<std::vector<unsigned char>>>;
    try {
        auto text = Platform::ReadRegularFile(file, MaxCacheFileBytes);
        if (!text) return Result::FromResult(std::nullopt);
        return Result::FromResult(std::vector<unsigned char>(text->begin(), text->end()));
    } catch (const std::exception&) {
        return Result::FromError(std::current_exception());
    }
}

}  // namespace

CacheIoWorker::CacheIoWorker(const Platform::DataFolder& dataFolder, Platform::ThreadPool& pool,
                             Platform::MainThreadDispatcher& mainThread)
    : filename(dataFolder.path / "cache.dat"), pool(&pool), mainThread(&mainThread) {}

Task<std::optional<std::vector<unsigned char>>> CacheIoWorker::Read() const {
    if (int removed = Platform::RemoveStaleTempFiles(filename))
        Log::Info("Removed " + std::to_string(removed) + " stale temporary file(s) of " + filename.string());
    return ReadCacheBytes(filename);
}

Task<std::optional<std::vector<unsigned char>>> CacheIoWorker::ReadBackup() const {
    return ReadCacheBytes(std::filesystem::path(filename) += ".bak");
}

namespace {

// Empty on success, else what went wrong.
std::string WriteCacheFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    try {
        // Refused rather than written: a file over the cap would not be read back.
        if (bytes.size() > MaxCacheFileBytes)
            throw std::runtime_error(std::to_string(bytes.size()) + " bytes is more than the " +
                                     std::to_string(MaxCacheFileBytes) + " a cache file may hold");
        Platform::WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      /*keepBackup=*/true);
        return {};
    } catch (const std::exception& e) {
        return std::string("Config cache not written: ") + e.what();
    }
}

}  // namespace

Task<bool> CacheIoWorker::Write(std::vector<unsigned char> bytes) const {
    if (!pool || !mainThread) {
        auto error = WriteCacheFile(filename, bytes);
        if (!error.empty()) Log::Error(error);
        return Task<bool>::FromResult(error.empty());
    }
    Platform::CompletionSource<bool> done;
    pool->Queue([file = filename, bytes = std::move(bytes), done, mainThread = mainThread]() mutable {
        auto error = WriteCacheFile(file, bytes);
        mainThread->Post([error, done]() mutable {
            if (!error.empty()) Log::Error(error);
            done.TrySetResult(error.empty());
        });
    });
    return done.Task();
}

Task<> CacheSaver::Save() {
    co_await worker.Write(EncodeCacheFile(cache.Deserialize()));
}

namespace {

// The cache one file holds; no save (logged) when it cannot be read or decoded.
struct CacheRead {
    std::optional<CacheSave> save;
    bool found = false;  // the file exists
};

CacheRead DecodeOrLog(const std::optional<std::vector<unsigned char>>& bytes, std::exception_ptr readError,
                      const std::string& name) {
    CacheRead read;
    read.found = readError || bytes;
    try {
        if (readError) std::rethrow_exception(readError);
        if (bytes) read.save = DecodeCacheFile(*bytes);
    } catch (const std::exception& e) {
        Log::Error("Config cache file " + name + " is unreadable: " + Platform::Excerpt(e.what(), 256));
    }
    return read;
}

}  // namespace

Task<> CacheSaver::Load() {
    std::optional<std::vector<unsigned char>> bytes;
    std::exception_ptr error;
    try {
        auto reading = worker.Read();
        bytes = co_await reading;
    } catch (...) {
        error = std::current_exception();
    }
    auto main = DecodeOrLog(bytes, error, "cache.dat");
    CacheRead backup;
    if (!main.save) {
        // As with the save file: the previous cache is better than none.
        bytes.reset();
        error = nullptr;
        try {
            auto reading = worker.ReadBackup();
            bytes = co_await reading;
        } catch (...) {
            error = std::current_exception();
        }
        backup = DecodeOrLog(bytes, error, "cache.dat.bak");
    }
    if (backup.save) Log::Warning("Config cache read from cache.dat.bak: cache.dat is missing or unreadable");
    else if (!main.save && (main.found || backup.found))
        Log::Error("Config cache file is unreadable, starting with an empty cache");
    cache.Serialize(main.save ? *main.save : backup.save ? *backup.save : CacheSave{});
}

}  // namespace Corvid::Configs

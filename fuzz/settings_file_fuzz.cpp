// Any settings file: the store opens it without a crash, and whatever it
// accepted it writes back and reads again unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"

namespace fs = std::filesystem;

namespace {

const fs::path& workDir() {
    // Never destroyed, so that the clean-up at exit can still name it.
    static const fs::path* dir = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        // Each run syncs its file; memory-backed storage keeps that cheap.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path d = base / ("settings_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(workDir(), ignored);
        });
        return new fs::path(d);
    }();
    return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = workDir();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    std::ofstream(dir / "settings.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::SettingsStore store(dir.string(), "settings.json");
    for (const auto& [key, value] : store.entries()) {
        const int narrow = store.getInteger(key);
        if (value >= INT32_MIN && value <= INT32_MAX && narrow != value) std::abort();
    }
    const auto loaded = store.entries();
    store.setInteger("fuzz_marker", 1);
    if (!store.flush()) std::abort();
    engine::SettingsStore again(dir.string(), "settings.json");
    auto expected = loaded;
    expected["fuzz_marker"] = 1;
    if (again.entries() != expected) std::abort();
    return 0;
}

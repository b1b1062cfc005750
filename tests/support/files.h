#pragma once
// What every test that looks at the disk needs: whole-file reads and
// writes, the files the stores set aside as damaged, and a folder of its own.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace testfiles {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Files the stores set aside as damaged.
inline std::vector<fs::path> setAsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
    return out;
}

// A new empty folder under the test temp folder, named after the running
// test and `what`. mkdtemp makes the name unique, so tests side by side,
// other processes and other checkouts on the same machine never share one.
inline fs::path makeScratchDir(std::string_view what) {
    std::string name = "mofutama_";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string(info->test_suite_name()) + "_" + info->name() + "_";
    name += what;
    for (char& c : name)
        if (c == '/' || c == ' ') c = '_';
    std::string pattern = (fs::path(::testing::TempDir()) / (name + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a folder like " << pattern;
        return {};
    }
    // mkdtemp keeps others out; some tests run the game as another user.
    using fs::perms;
    fs::permissions(pattern,
                    perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
    return pattern;
}

// A scratch folder that is removed, whatever its permissions, with the object.
class ScratchDir {
public:
    explicit ScratchDir(std::string_view what = "") : path_(makeScratchDir(what)) {}
    ~ScratchDir() { removeAll(path_); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    fs::path operator/(const fs::path& rest) const { return path_ / rest; }

    static void removeAll(const fs::path& dir) {
        if (dir.empty()) return;
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

private:
    fs::path path_;
};

// A scratch folder that stays until the test program ends, for helpers
// that hand out paths rather than owners.
inline fs::path scratchDirUntilExit(std::string_view what) {
    static std::vector<std::unique_ptr<ScratchDir>> kept;
    kept.push_back(std::make_unique<ScratchDir>(what));
    return kept.back()->path();
}

}  // namespace testfiles

// Shared pieces of the datafile fault tests: a scratch folder and a problem
// that differs from the defaults, so that any change to it shows.
#pragma once

#include "model/datafile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace qvr::testing {

// The problem as the program holds it after start-up.
inline std::unique_ptr<ProblemData> StartupProblem() {
    auto p = std::make_unique<ProblemData>();
    AppState state;
    ResetProblem(*p, state);
    SetStartupAnchorsAndAxial(*p);
    return p;
}

// A problem the user has worked on: every table holds something a file read
// over it would have to overwrite.
inline std::unique_ptr<ProblemData> EditedProblem() {
    auto p = StartupProblem();
    p->General.FileName = Text("Wall.qvr");
    p->General.ProblemName = Text("Quay wall, stage 2");
    p->General.NL = 6;
    p->General.NT = 3;
    p->General.NP = 12;
    ExtendLayers(*p, 4, 6);
    UpdateLength(*p);
    p->Value(Side::Right, 2, 5, property::c) = 7.5;
    p->Anchors[3][2].Fa = 120.0;
    p->Axial[2].MA = -15.0;
    p->Profiles[12].EI = 99999.9;
    return p;
}

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  (std::string("qvr-faults-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(folder_, ec);
    }
    [[nodiscard]] std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    [[nodiscard]] std::size_t FilesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                                      std::filesystem::directory_iterator()));
    }
    [[nodiscard]] static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace qvr::testing

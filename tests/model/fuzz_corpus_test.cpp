// Every input of the problem reader's fuzz corpus, replayed through the fuzz
// target's own checks in the ordinary build: a regression of a past finding
// aborts this test with the target's report.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(FuzzCorpus, EveryProblemReaderInputIsRefusedCleanlyOrSurvivesSaveAndOpen) {
    const std::filesystem::path corpus = std::filesystem::path(QVR_SOURCE_DIR) / "fuzz/corpus/problem_reader";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
        ++inputs;
    }
    EXPECT_GE(inputs, 20) << "the corpus is missing";
}

}  // namespace

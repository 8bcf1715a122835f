// Writes the example problems as the program saves them: write_examples FOLDER.
#include "model/datafile.h"
#include "tests/engine/example_problems.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_examples FOLDER\n";
        return 2;
    }
    for (const auto& example : qvr::examples::AllExamples()) {
        const std::string path = qvr::JoinPath(argv[1], example.fileName);
        const qvr::WriteResult written = qvr::WriteProblemFile(path, *example.problem);
        if (!written.ok) {
            std::cerr << "write_examples: " << written.message << "\n";
            return 1;
        }
        std::cout << path << "\n";
    }
    return 0;
}

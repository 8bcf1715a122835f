// The Qt application of the commands that draw pages (manual, print): no
// display needed, a private runtime folder, the program's fonts.
#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace qvr::tool {

class OffscreenApplication {
public:
    OffscreenApplication();

private:
    QTemporaryDir runtime_;
    int argc_ = 1;
    char name_[8] = "qvrtool";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

}  // namespace qvr::tool

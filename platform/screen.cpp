// The screen size from Qt's primary screen, or the fake one.
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace qvr::ui {
namespace {

int fakeWidth = 0;
int fakeHeight = 0;

QSize PrimarySize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

}  // namespace

int Screen::Width() {
    return fakeWidth > 0 ? fakeWidth : PrimarySize().width();
}
int Screen::Height() {
    return fakeHeight > 0 ? fakeHeight : PrimarySize().height();
}

void Screen::SetFakeSize(int width, int height) {
    fakeWidth = width;
    fakeHeight = height;
}

void Screen::ClearFakeSize() {
    SetFakeSize(0, 0);
}

}  // namespace qvr::ui

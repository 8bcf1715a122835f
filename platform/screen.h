// The screen size the windows place themselves by, with a fake size for
// tests (1024 x 768, 800 x 600, ...).
#pragma once

namespace qvr::ui {

class Screen {
public:
    // Pixels of the primary screen, or of the fake screen when one is set.
    [[nodiscard]] static int Width();
    [[nodiscard]] static int Height();
    static void SetFakeSize(int width, int height);
    static void ClearFakeSize();
};

// A fake screen for the lifetime of the object.
class ScopedFakeScreen {
public:
    ScopedFakeScreen(int width, int height) { Screen::SetFakeSize(width, height); }
    ~ScopedFakeScreen() { Screen::ClearFakeSize(); }
    ScopedFakeScreen(const ScopedFakeScreen&) = delete;
    ScopedFakeScreen& operator=(const ScopedFakeScreen&) = delete;
};

}  // namespace qvr::ui

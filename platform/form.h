// Form: the base of the program's windows, with the events a window handles
// (create, show, activate, resize, close, and the drawing of its paint), its
// placement, its client area and canvas, and the tool-window mode.
#pragma once

#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/glyphs.h"
#include "platform/painter_canvas.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvr::ui {

class MainMenu;

// A window. Without an owner it is an application window; with one it is a
// tool window: it stays on top of its owner, has a title bar with only a
// close box, and its close box only hides it (FormClose and OnClose run, the
// window and its state live on). A window manager that offers to minimise a
// tool window anyway (openbox does, and minimises its owner with it) gets it
// closed instead, as by its close box, and its owner back on screen.
//
// Placement: Left and Top are the window's position on the screen; Width and
// Height its size inside the window system's frame, menu bar included; the
// client area is what lies below the menu bar. Controls created with a form
// as parent are placed in the client area, in client coordinates.
//
// Painting: a paint event only draws. FormDraw gets the client area's canvas;
// the refresh of controls and data belongs elsewhere (FormActivate, FormShow,
// or the window's own refresh, followed by Repaint or Invalidate).
class Form : public QWidget {
    Q_OBJECT

public:
    enum class BorderStyle { Sizeable, Single };
    // How a window with an owner stands to it: a tool window stays on top of
    // it; a companion is a window of its own (placed and stacked freely,
    // never on top) that still belongs to the owner: its close box only
    // hides it, it is minimised and restored with the owner and goes with it.
    enum class OwnerKind { Tool, Companion };

    explicit Form(Form* owner = nullptr, OwnerKind kind = OwnerKind::Tool);
    ~Form() override;

    // Creates a window and runs its FormCreate (which a constructor cannot
    // run: the window is complete only after it).
    template <class F, class... Args> [[nodiscard]] static F* Create(Args&&... args) {
        F* form = new F(std::forward<Args>(args)...);
        static_cast<Form*>(form)->FormCreate();
        return form;
    }

    [[nodiscard]] int Left() const { return x(); }
    [[nodiscard]] int Top() const { return y(); }
    [[nodiscard]] int Width() const { return width(); }
    [[nodiscard]] int Height() const { return height(); }
    void SetLeft(int left) { move(left, y()); }
    void SetTop(int top) { move(x(), top); }
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);
    [[nodiscard]] int ClientWidth() const;
    [[nodiscard]] int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    // The user cannot make the window smaller than this.
    void SetMinSize(int width, int height);

    void SetCaption(std::string_view caption);
    [[nodiscard]] std::string Caption() const;
    void SetColor(Color color);
    [[nodiscard]] Color FormColor() const { return color_; }
    // The font of the window: its controls and its canvas start with it.
    void SetFont(const Font& font);
    [[nodiscard]] const Font& FormFont() const { return font_; }
    void SetBorderStyle(BorderStyle style);
    void SetIcon(Glyph glyph);
    // The menu bar, created at the first call.
    [[nodiscard]] MainMenu& Menu();

    void Show() { show(); }
    void Hide() { hide(); }
    [[nodiscard]] bool Visible() const { return isVisible(); }
    // Shows the window on top of the others and makes it active.
    void BringToFront();
    // As the close box does.
    void Close() { close(); }
    [[nodiscard]] bool IsToolWindow() const { return owner_ != nullptr; }

    // Paints the client area at once (through FormDraw) with its controls.
    void Repaint();
    void Invalidate();
    // Runs FormDraw on another canvas (a recording one in tests).
    void DrawOn(ui::Canvas& canvas) { FormDraw(canvas); }

    [[nodiscard]] QWidget* ClientArea() const;
    // Where the client area's top edge is on the screen (below the title
    // and menu bars).
    [[nodiscard]] int ClientScreenTop() const;
    // The window manager's title bar and frame above the window: known once
    // the window is framed, estimated from the style before (the larger).
    // A position the program gives a window before it is first shown may be
    // taken for its inside, with the title bar above it.
    [[nodiscard]] int FrameTop() const;

    // The window's place (and the size of a sizeable one) is remembered
    // under this name between runs of the program, where a settings file is
    // in use: taken up at its first showing, kept each time it is hidden.
    void SetPlaceName(std::string_view name) { placeName_ = std::string(name); }

    // Runs after FormClose when the close box (or Close) has hidden the
    // window, so an owner can clear its shown flag.
    std::function<void()> OnClose;

protected:
    virtual void FormCreate() {}
    virtual void FormShow() {}
    // Each time the window becomes the active window of the program (not when
    // the program comes back from another one, nor after a message box).
    virtual void FormActivate() {}
    virtual void FormResize() {}
    virtual void FormClose() {}
    // Asked before the close box (or Close) closes the window: false keeps
    // it open (the user chose to go on working).
    virtual bool FormCloseQuery() { return true; }
    virtual void FormDraw(ui::Canvas& canvas) { (void)canvas; }

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Client;
    friend class Client;

    [[nodiscard]] int MenuHeight() const;
    void LayOut();
    void ApplySize(int width, int height);
    // Moves a window that would stand partly off the screen back onto it
    // (up and to the left), as far as its size allows.
    void KeepOnScreen();

    Form* owner_;
    OwnerKind kind_;
    Client* client_;
    std::vector<QPointer<Form>> companions_;
    std::vector<QPointer<Form>> minimisedWithOwner_;
    std::unique_ptr<MainMenu> menu_;
    Color color_ = clSilver;
    Font font_;
    BorderStyle border_ = BorderStyle::Sizeable;
    QSize minSize_{0, 0};
    std::string placeName_;
    bool placeTaken_ = false;
    void TakeRememberedPlace();
    void RememberPlace() const;
};

// Names the program for Qt (the session manager) without giving it a
// display name: Qt appends a display name to every window's title, and each
// caption must be exactly the window's own. The program keeps no
// configuration, so Qt's user settings (where its file dialog would keep
// the last folder and history) are sent nowhere: no file under the home
// folder is written.
void NameApplication();

}  // namespace qvr::ui

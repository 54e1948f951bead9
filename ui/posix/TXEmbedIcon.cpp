/*
 * Places a small frameless window in the X11 system tray and reports its mouse events as tray
 * messages. Dock looks up the window that owns the tray selection and sends it a request without
 * waiting for an answer. The answer is a reparenting, seen by the native event filter: a move into
 * the tray shows the icon, and a later return to the root hides it and marks it dropped. The X
 * calls share Qt's own connection.
 */
#include "ui/posix/TXEmbedIcon.h"

#include "ui/TrayDispatch.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint32_t SystemTrayRequestDock = 0;
constexpr std::uint32_t XEmbedMapped = 1;

xcb_connection_t* Connection()
{
    // Null when Qt does not run on X11; the callers then report no tray or no root window.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name, bool onlyIfExists)
{
    // Waits for the server's answer. With onlyIfExists, a name not yet interned gives
    // XCB_ATOM_NONE instead of a new atom. The reply belongs to the caller, and freeing a null one
    // after a failure is harmless.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, onlyIfExists ? 1 : 0,
                                              static_cast<std::uint16_t>(name.size()), name.c_str()),
                              nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

int ScreenNumber()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr)
        return 0;
    const std::string name(display);
    const std::size_t dot = name.rfind('.');
    // ":0.1" gives 1 and ":0" gives 0. A dot counts only after the last colon, so the one in
    // "host.example:0" is not taken for a screen number.
    return dot != std::string::npos && dot > name.rfind(':') ? std::atoi(name.c_str() + dot + 1) : 0;
}

// A button's press message; its release is the next one, its double click the one after.
std::intptr_t PressMessageOf(Qt::MouseButton button)
{
    switch (button)
    {
    case Qt::LeftButton:
        return TrayMouse::LButtonDown;
    case Qt::RightButton:
        return TrayMouse::RButtonDown;
    case Qt::MiddleButton:
        return TrayMouse::MButtonDown;
    default:
        // Other buttons have no message, and the handlers report nothing for 0.
        return 0;
    }
}

xcb_window_t RootWindow()
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
        return XCB_WINDOW_NONE;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // For screen 1 this steps once. A number past the last screen runs rem down to 0, and no root
    // is returned.
    for (int n = ScreenNumber(); n > 0 && screens.rem > 0; --n)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

TXEmbedIcon::TXEmbedIcon(TMouseHandler onMouse)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint),
      FOnMouse(std::move(onMouse))
{
    setObjectName(QStringLiteral("XEmbedIcon"));
    setAttribute(Qt::WA_TranslucentBackground); // the tray composites the icon over its panel
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Leaves the icon out when Qt decides whether the last window has been closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The size a tray reads from the window's hints; it then gives the icon the size it has room for.
    setGeometry(0, 0, 22, 22);
    setMinimumSize(22, 22);
    // Reparenting is learnt from the raw X events, so the filter must be in place before Dock is
    // called.
    qApp->installNativeEventFilter(this);
}

TXEmbedIcon::~TXEmbedIcon()
{
    qApp->removeNativeEventFilter(this);
}

std::uint32_t TXEmbedIcon::TrayWindow()
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
        return 0;
    // On screen 0 the selection is _NET_SYSTEM_TRAY_S0. If its atom does not exist, nobody can own
    // it, and the second question to the server is spared.
    const xcb_atom_t selection =
        Atom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(ScreenNumber()), true);
    if (selection == XCB_ATOM_NONE)
        return 0;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const std::uint32_t window = owner != nullptr ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(owner);
    return window;
}

bool TXEmbedIcon::Dock()
{
    xcb_connection_t* connection = Connection();
    const std::uint32_t tray = TrayWindow();
    if (connection == nullptr || tray == XCB_WINDOW_NONE)
        return false;
    // winId creates the native window if there is none yet; the property and the request both need
    // its id.
    const auto window = static_cast<xcb_window_t>(winId());
    // XEmbed protocol version 0, mapped once embedded.
    const std::array<std::uint32_t, 2> info{0, XEmbedMapped};
    const xcb_atom_t xembedInfo = Atom(connection, "_XEMBED_INFO", false);
    // Set before the request is sent, so that the tray finds it when it takes the window in.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, xembedInfo, xembedInfo, 32,
                        static_cast<std::uint32_t>(info.size()), info.data());
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = tray;
    request.type = Atom(connection, "_NET_SYSTEM_TRAY_OPCODE", false);
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = SystemTrayRequestDock;
    request.data.data32[2] = window;
    xcb_send_event(connection, 0, tray, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&request));
    // xcb buffers requests; without the flush this one could stay unsent.
    xcb_flush(connection);
    // Says only that the request went out. Whether the tray took the icon shows later in
    // FEmbedded.
    FDocked = true;
    return true;
}

void TXEmbedIcon::SetIcon(const QIcon& icon)
{
    FIcon = icon;
    update();
}

bool TXEmbedIcon::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask removes the top bit, which marks events sent by another client.
    if ((event->response_type & 0x7F) != XCB_REPARENT_NOTIFY)
        return false;
    const auto* reparent = static_cast<const xcb_reparent_notify_event_t*>(message);
    if (reparent->window != static_cast<xcb_window_t>(winId()))
        return false;
    // Any parent but the root counts as the tray. A move to the root before the first embedding is
    // ignored, so only an icon that was once taken in can become dropped.
    if (reparent->parent != RootWindow())
    {
        // Shown once the tray has taken the window in: shown before, it would flash at the
        // corner of the screen.
        FEmbedded = true;
        if (!isVisible())
            show();
    }
    else if (FEmbedded)
    {
        // Handed back to the root: the tray ended. The icon must not stay on the screen by itself.
        FDropped = true;
        hide();
    }
    // Qt still has to handle the event itself, so it is passed on here as on the earlier returns.
    return false;
}

void TXEmbedIcon::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Source mode overwrites the old pixels with transparent ones. Drawn in SourceOver mode, a
    // transparent fill would change nothing, and the new icon would lie over the old.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FIcon.paint(&painter, rect());
}

void TXEmbedIcon::mousePressEvent(QMouseEvent* event)
{
    if (const std::intptr_t press = PressMessageOf(event->button()); press != 0)
        FOnMouse(press);
}

void TXEmbedIcon::mouseReleaseEvent(QMouseEvent* event)
{
    if (const std::intptr_t press = PressMessageOf(event->button()); press != 0)
        FOnMouse(press + 1);
}

// A left double click thus reports LButtonDown, the same plus 1, plus 2, and plus 1 again for the
// last release.
void TXEmbedIcon::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The toolkit reports a double click in place of the second press, as the tray would.
    if (const std::intptr_t press = PressMessageOf(event->button()); press != 0)
        FOnMouse(press + 2);
}

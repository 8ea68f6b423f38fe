/* Drops a file on the X window under a point of the screen as a file manager
 * does: the drag source's side of the XDND protocol, one text/uri-list item.
 * Wine's X driver is the target of a Windows program's window and turns the
 * drop into the WM_DROPFILES of the window that accepts files there.
 *
 * Usage: xdnd-drop X Y URI SECONDS
 *   X Y      the point in root-window coordinates (Wine's screen coordinates
 *            on a desktop without a window manager)
 *   URI      the item, e.g. file:///tmp/show
 *   SECONDS  the longest wait for each answer of the target
 * Prints one line: "finished" when the target took the drop and said so,
 * "refused" when it would not take it (the drag then left), or what failed;
 * exits 0 only for "finished". */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/time.h>

static Display* display;
static Window source;
static Atom xdndAware, xdndSelection, xdndEnter, xdndPosition, xdndStatus, xdndDrop, xdndFinished, xdndLeave,
    xdndActionCopy, uriList;
static const char* uriListText;

static double now(void) {
    struct timeval tv;
    gettimeofday(&tv, NULL);
    return tv.tv_sec + tv.tv_usec / 1e6;
}

/* The target reads the item whenever it likes, from the Enter on: each request
 * is answered as it comes. */
static void answerSelectionRequest(const XSelectionRequestEvent* request) {
    XSelectionEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.type = SelectionNotify;
    reply.display = request->display;
    reply.requestor = request->requestor;
    reply.selection = request->selection;
    reply.target = request->target;
    reply.time = request->time;
    reply.property = None;
    if (request->selection == xdndSelection && request->target == uriList) {
        const Atom property = request->property != None ? request->property : request->target;
        XChangeProperty(display, request->requestor, property, uriList, 8, PropModeReplace,
                        (const unsigned char*)uriListText, (int)strlen(uriListText));
        reply.property = property;
    }
    XSendEvent(display, request->requestor, False, NoEventMask, (XEvent*)&reply);
    XFlush(display);
}

/* Waits for a client message of `type` from the target, answering selection
 * requests meanwhile; 0 on timeout. */
static int waitForMessage(Atom type, double seconds, XClientMessageEvent* message) {
    const double end = now() + seconds;
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionRequest) answerSelectionRequest(&event.xselectionrequest);
            if (event.type == ClientMessage && event.xclient.message_type == type) {
                *message = event.xclient;
                return 1;
            }
        }
        const double left = end - now();
        if (left <= 0) return 0;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        struct timeval wait = {(long)left, (long)((left - (long)left) * 1e6)};
        select(fd + 1, &readable, NULL, NULL, &wait);
    }
}

static void sendMessage(Window target, Atom type, long l1, long l2, long l3, long l4) {
    XClientMessageEvent message;
    memset(&message, 0, sizeof message);
    message.type = ClientMessage;
    message.display = display;
    message.window = target;
    message.message_type = type;
    message.format = 32;
    message.data.l[0] = (long)source;
    message.data.l[1] = l1;
    message.data.l[2] = l2;
    message.data.l[3] = l3;
    message.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, (XEvent*)&message);
    XFlush(display);
}

/* The XDND version the window announces, or 0 when it takes no drops. */
static long awareVersion(Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long version = 0;
    if (XGetWindowProperty(display, window, xdndAware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        version = *(long*)data;
    if (data) XFree(data);
    return version;
}

/* The window under the point that takes drops: the innermost one on the way
 * down from the root that announces XDND. */
static Window dropTarget(int x, int y, long* version) {
    const Window root = DefaultRootWindow(display);
    Window at = root, found = None;
    for (;;) {
        const long v = awareVersion(at);
        if (v) {
            found = at;
            *version = v;
        }
        int childX, childY;
        Window child = None;
        if (!XTranslateCoordinates(display, root, at, x, y, &childX, &childY, &child) || child == None) break;
        at = child;
    }
    return found;
}

/* A server time for the selection, from a property change of our own. */
static Time serverTime(void) {
    XEvent event;
    XChangeProperty(display, source, XA_WM_NAME, XA_STRING, 8, PropModeReplace, (const unsigned char*)"xdnd-drop", 9);
    XWindowEvent(display, source, PropertyChangeMask, &event);
    return event.xproperty.time;
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: xdnd-drop X Y URI SECONDS\n");
        return 2;
    }
    const int x = atoi(argv[1]), y = atoi(argv[2]);
    const double seconds = atof(argv[4]);
    size_t length = strlen(argv[3]) + 3;
    char* text = malloc(length);
    snprintf(text, length, "%s\r\n", argv[3]);
    uriListText = text;

    display = XOpenDisplay(NULL);
    if (!display) {
        printf("no display\n");
        return 1;
    }
    xdndAware = XInternAtom(display, "XdndAware", False);
    xdndSelection = XInternAtom(display, "XdndSelection", False);
    xdndEnter = XInternAtom(display, "XdndEnter", False);
    xdndPosition = XInternAtom(display, "XdndPosition", False);
    xdndStatus = XInternAtom(display, "XdndStatus", False);
    xdndDrop = XInternAtom(display, "XdndDrop", False);
    xdndFinished = XInternAtom(display, "XdndFinished", False);
    xdndLeave = XInternAtom(display, "XdndLeave", False);
    xdndActionCopy = XInternAtom(display, "XdndActionCopy", False);
    uriList = XInternAtom(display, "text/uri-list", False);

    XSetWindowAttributes attributes;
    attributes.event_mask = PropertyChangeMask;
    source = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                           CopyFromParent, CWEventMask, &attributes);
    long version = 0;
    const Window target = dropTarget(x, y, &version);
    if (target == None) {
        printf("no window that takes drops at %d,%d\n", x, y);
        return 1;
    }
    if (version > 5) version = 5;
    const Time time = serverTime();
    XSetSelectionOwner(display, xdndSelection, source, time);
    if (XGetSelectionOwner(display, xdndSelection) != source) {
        printf("the drag selection could not be taken\n");
        return 1;
    }

    XClientMessageEvent reply;
    sendMessage(target, xdndEnter, version << 24, (long)uriList, None, None);
    sendMessage(target, xdndPosition, 0, ((long)x << 16) | (y & 0xFFFF), (long)time, (long)xdndActionCopy);
    if (!waitForMessage(xdndStatus, seconds, &reply)) {
        sendMessage(target, xdndLeave, 0, 0, 0, 0);
        printf("no status from window 0x%lx\n", target);
        return 1;
    }
    if (!(reply.data.l[1] & 1)) {
        sendMessage(target, xdndLeave, 0, 0, 0, 0);
        printf("refused\n");
        return 1;
    }
    sendMessage(target, xdndDrop, 0, (long)time, 0, 0);
    if (!waitForMessage(xdndFinished, seconds, &reply)) {
        printf("no finish from window 0x%lx\n", target);
        return 1;
    }
    printf("finished\n");
    XCloseDisplay(display);
    return 0;
}

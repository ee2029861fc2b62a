/*
 * Detects a lack of user input. A single-shot timer, set to the watched minutes, emits idle. While
 * that timer runs, an event filter on the whole application restarts it on each key, mouse, wheel
 * or touch event. Once it has fired, the watch stays stopped until Start is called again.
 */
#include "ui/IdleWatch.h"

#include <QApplication>
#include <QEvent>

namespace kelvaro
{

namespace
{

std::chrono::milliseconds& MinuteLength()
{
    // Shared by every watch. A length set by SetMinuteLength applies from the next Start and does
    // not change a timer that is already running.
    static std::chrono::milliseconds length = std::chrono::minutes(1);
    return length;
}

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        return true;
    default:
        return false;
    }
}

} // namespace

IdleWatch::IdleWatch(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &IdleWatch::idle);
    // Every event of every window passes here before its receiver.
    qApp->installEventFilter(this);
}

IdleWatch::~IdleWatch()
{
    qApp->removeEventFilter(this);
}

void IdleWatch::Start(int minutes)
{
    timer_.stop();
    if (minutes > 0)
        timer_.start(minutes * MinuteLength());
}

void IdleWatch::Stop()
{
    timer_.stop();
}

void IdleWatch::SetMinuteLength(std::chrono::milliseconds length)
{
    MinuteLength() = length;
}

bool IdleWatch::eventFilter(QObject* watched, QEvent* event)
{
    // start() with no argument restarts the timer with the interval of the last Start. Checking
    // isActive keeps input from reviving a watch that was stopped or has already fired.
    if (timer_.isActive() && IsInput(event->type()))
        timer_.start();
    return QObject::eventFilter(watched, event);
}

} // namespace kelvaro

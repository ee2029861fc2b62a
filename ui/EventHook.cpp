/*
 * Hooks one kind of event on one object: a filter object, made a child of the watched object,
 * installs itself on that object so the handler sees each event of the chosen type before the
 * object does, and every other event passes on unchanged.
 */
#include "ui/EventHook.h"

#include <QObject>

namespace kelvaro
{

namespace
{

class EventHook : public QObject
{
public:
    EventHook(QObject* watched, QEvent::Type type, std::function<bool(QEvent*)> handler)
        : QObject(watched), type_(type), handler_(std::move(handler))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            return handler_(event);
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> handler_;
};

} // namespace

void OnEvent(QObject* watched, QEvent::Type type, std::function<bool(QEvent*)> handler)
{
    // The bare new is not lost: the hook's parent is `watched`, so Qt deletes it along with that
    // object.
    new EventHook(watched, type, std::move(handler));
}

} // namespace kelvaro

#pragma once
#include <QWidget>

namespace kelvaro
{

// Repaints the widget once, when the update ends however it ends; an update
// inside another leaves the repaint to the outer one.
class BulkUpdate
{
public:
    explicit BulkUpdate(QWidget* widget) : widget_(widget), enabled_(widget->updatesEnabled())
    {
        widget_->setUpdatesEnabled(false);
    }
    ~BulkUpdate() { widget_->setUpdatesEnabled(enabled_); }
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

private:
    QWidget* widget_;
    bool enabled_;
};

} // namespace kelvaro

#pragma once
#include <QWidget>

namespace kelvaro
{

// An opaque sheet over the whole of `window`, above its controls, so that
// nothing on it can be read; it keeps the window's size. The window owns it.
class WindowCover : public QWidget
{
    Q_OBJECT

public:
    explicit WindowCover(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kelvaro

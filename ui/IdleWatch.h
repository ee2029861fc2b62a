#pragma once
#include <QObject>
#include <QTimer>

#include <chrono>

namespace kelvaro
{

// Keyboard and mouse input to any window of the program: `idle` once none
// came for the minutes it watches for. It fires once, and watches again
// only when started again.
class IdleWatch : public QObject
{
    Q_OBJECT

public:
    explicit IdleWatch(QObject* parent = nullptr);
    ~IdleWatch() override;
    IdleWatch(const IdleWatch&) = delete;
    IdleWatch& operator=(const IdleWatch&) = delete;

    // 0 minutes watches for nothing.
    void Start(int minutes);
    void Stop();

    // Test seam: how long a minute of the watch lasts, so that a test sees
    // the lock without waiting whole minutes.
    static void SetMinuteLength(std::chrono::milliseconds length);

Q_SIGNALS:
    void idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer timer_;
};

} // namespace kelvaro

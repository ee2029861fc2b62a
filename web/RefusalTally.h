#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvaro
{

// Refused clients and requests, counted per address and minute: a client
// that sends a million bad requests costs one line a minute, not a million.
class RefusalTally
{
public:
    using Writer = std::function<void(const QString& address, const QString& line)>;

    // Counts one refusal at `minute` (minutes since the epoch); the counts of
    // earlier minutes are written first.
    void Count(const QString& address, const QString& reason, qint64 minute, const Writer& write);
    // Writes the counts of minutes before `minute` (all of them for a
    // minute far ahead).
    void Flush(qint64 minute, const Writer& write);

private:
    struct Counted {
        qint64 minute = 0;
        int count = 0;
        QStringList reasons;
    };
    QMap<QString, Counted> counts_;
};

} // namespace kelvaro

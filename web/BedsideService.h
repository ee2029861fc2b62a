#pragma once
#include "chart/DaySave.h"
#include "chart/DueRules.h"
#include "db/Database.h"
#include "db/WardPatients.h"
#include "web/RefusalTally.h"
#include "web/WebRequest.h"

#include <QDateTime>
#include <QJsonObject>
#include <functional>
#include <mutex>
#include <optional>

namespace kelvaro
{

// The bedside pages and the JSON interface behind them: login, the round of
// a slot, a patient's slot, its save. Every answer is made from the database
// alone (sessions included), so that any number of servers serve one
// hospital. It runs on the server's threads at once, each with a connection
// of its own opened there with `connection`.
class BedsideService
{
public:
    using Clock = std::function<QDateTime()>;
    explicit BedsideService(
        ConnectionSettings connection, Clock clock = [] { return QDateTime::currentDateTime(); });

    WebResponse Handle(const WebRequest& request);
    // The requests the server answers one at a time, apart from the others:
    // the logins, whose password check is slow and takes much memory.
    static bool AnsweredInTurn(const WebRequest& request);
    // A client turned away or a request refused for its form, counted for the
    // audit per address and minute.
    void Refused(const QString& address, const QString& reason);
    // Writes every count not yet in the audit to `db`, once the server has
    // stopped.
    void FlushRefusals(Database& db);

    // The cookie that carries the session.
    static constexpr char CookieName[] = "kelvaro_session";

private:
    struct Caller {
        QString token, user, section;
        bool administrator = false;
    };

    Database* Db(QString& error);
    static RefusalTally::Writer RefusalWriter(Database* db);
    WebResponse Route(Database& db, const WebRequest& request);
    WebResponse Page(const QString& path) const;
    std::optional<WebResponse> Authenticate(Database& db, const WebRequest& request,
                                            Caller& caller);

    QString RoundSection(Database& db, const WebRequest& request, const Caller& caller,
                         QStringList& sections, QString& error);
    bool FindPatient(Database& db, const WebRequest& request, const Caller& caller,
                     const QString& serial, WardPatient& found, QString& error);
    static QJsonObject PatientSlotJson(Database& db, const _TemperatureData& chart, int startHour,
                                       const QDate& day, int slot);

    WebResponse Login(Database& db, const WebRequest& request);
    WebResponse Logout(Database& db, const Caller& caller);
    WebResponse SessionAnswer(const Caller& caller) const;
    WebResponse Round(Database& db, const WebRequest& request, const Caller& caller);
    WebResponse Patient(Database& db, const WebRequest& request, const Caller& caller);
    WebResponse Check(Database& db, const WebRequest& request);
    WebResponse Save(Database& db, const WebRequest& request, const Caller& caller);

    ConnectionSettings connection_;
    Clock clock_;
    std::mutex refusalsLock_;
    RefusalTally refusals_;
};

// The idle time after which a bedside session ends.
qint64 IdleSeconds(Database& db);

// The slot a request names ("date" yyyy-MM-dd, "slot" 0 to 5), else the slot
// of `now`; false for one that is no slot.
bool RequestedSlot(const WebRequest& request, int startHour, const QDateTime& now, ChartSlot& slot);
// What the page saw of a day, handed back with its save.
QJsonObject MarkJson(const DayMark& mark);

// An answer with a JSON body.
WebResponse JsonAnswer(int status, const QJsonObject& body);
// An error answer: {"error": text}.
WebResponse ErrorAnswer(int status, const QString& text);

} // namespace kelvaro

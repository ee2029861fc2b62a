/*
 * Every field defaults to one complete inpatient admission, so a test changes only what it probes;
 * Text formats MSH, EVN, PID and PV1 from the fields and joins them, and Bytes encodes the result
 * as UTF-8.
 */
#pragma once
// ADT messages for the tests, written out in ER7 from a few fields.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvaro::test
{

struct TestAdt {
    QString event = QStringLiteral("A01");
    QString control = QStringLiteral("C1");
    QString serial = QStringLiteral("Z100");
    QString family = QStringLiteral("张"), given = QStringLiteral("三");
    QString birth = QStringLiteral("19700307");
    QString sex = QStringLiteral("M");
    QString section = QStringLiteral("内科"), bed = QStringLiteral("12");
    QString admitted = QStringLiteral("201503070805"), discharged;
    QString charset = QStringLiteral("UNICODE UTF-8");
    QString type = QStringLiteral("ADT");

    // Segments joined by `end`; the time sent is always the same.
    QString Text(const QString& end = QStringLiteral("\r")) const
    {
        // Index n of the list is PV1 field n after joining, so 46 entries end the segment at field
        // 45; serial lands in field 19, admitted in 44, and discharged, empty by default, leaves
        // 45 blank.
        QStringList pv1(46);
        pv1[0] = QStringLiteral("PV1");
        pv1[1] = QStringLiteral("1");
        pv1[2] = QStringLiteral("I");
        pv1[3] = section + QStringLiteral("^^") + bed;
        pv1[19] = serial;
        pv1[44] = admitted;
        pv1[45] = discharged;
        return QStringList{
            QStringLiteral("MSH|^~\\&|HIS|HOSP|KELVARO|WARD|20150307080000||%1^%2|%3|P|2.5||||||%4")
                .arg(type, event, control, charset),
            QStringLiteral("EVN|%1").arg(event),
            QStringLiteral("PID|||%1||%2^%3||%4|%5").arg(serial, family, given, birth, sex),
            pv1.join(u'|')}
            .join(end);
    }
    QByteArray Bytes() const { return Text().toUtf8(); }
};

} // namespace kelvaro::test

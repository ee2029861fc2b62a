#pragma once
// Chart documents of one patient and admission that declare a document type:
// no chart has one, and an entity declared there turns a small file into a
// chart of many megabytes.
#include <QByteArray>
#include <QString>
#include <vector>

namespace kelvaro::test
{

struct DoctypeChart {
    const char* what;
    QByteArray text;
};

// One entity of 48,000 characters used 800 times in one memo (38 MB when
// expanded; about 50 KB as it stands), and a declaration without entities.
inline std::vector<DoctypeChart> DoctypeCharts(const QString& patientId,
                                               const QString& serialNumber)
{
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n";
    const QByteArray root = "<Root PatientID=\"" + patientId.toUtf8() + "\" SerialNumber=\"" +
                            serialNumber.toUtf8() + "\" >";
    const QByteArray memo = "<Group Date=\"2015-03-09\" ><Temperature><Data Order=\"0\" Memo=\"" +
                            QByteArray("&m;").repeated(800) + "\" /></Temperature></Group>";
    return {
        {"an entity of 48,000 characters used 800 times",
         declaration + "<!DOCTYPE Root [<!ENTITY m \"" + QByteArray(48000, '3') + "\">]>\n" + root +
             memo + "</Root>"},
        {"a declaration without entities",
         declaration + "<!DOCTYPE Root>\n" + root + "<Group Date=\"2015-03-09\" /></Root>"},
    };
}

} // namespace kelvaro::test

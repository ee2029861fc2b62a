/*
 * Asks which section, which week (by any date in it) and whose charts a ward print covers, and
 * ends with the chosen action as the dialog's result code. The caller reads Section, WeekOf and
 * Who after the dialog returns Print, Preview or ExportPdf; 退出 rejects it instead. A nurse's own
 * section pins the section list to that single entry, and the administrator, who has none, picks
 * from every section passed in.
 */
#include "forms/U_WardPrint.h"

#include "ui/MainControls.h"
#include "ui/Named.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvaro
{

using namespace main_controls;

// Without a section of her own (the administrator) the list offers them all.
TF_WardPrint::TF_WardPrint(const QStringList& sections, const QString& ownSection,
                           const QDate& today, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_WardPrint"));
    setWindowTitle(QStringLiteral("打印病区体温单"));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    CBoxSection = Named(new QComboBox(this), QStringLiteral("CBoxSection"));
    CBoxSection->addItems(ownSection.isEmpty() ? sections : QStringList{ownSection});
    // Disabled when a section of her own is given, so the single entry cannot be changed; enabled
    // only for the full list.
    CBoxSection->setEnabled(ownSection.isEmpty());
    form->addRow(QStringLiteral("科室："), CBoxSection);
    DTWeekOf = NewDatePicker(this, "DTWeekOf");
    DTWeekOf->setDate(today);
    form->addRow(QStringLiteral("打印日期所在的一周："), DTWeekOf);
    RdoInHospital = Named(new QRadioButton(QStringLiteral("病区在院病人"), this),
                          QStringLiteral("RdoInHospital"));
    RdoRecords = Named(new QRadioButton(QStringLiteral("该周有记录的病人"), this),
                       QStringLiteral("RdoRecords"));
    // Both radio buttons share this dialog as parent, so Qt keeps them mutually exclusive;
    // starting on 在院病人 means one is always checked.
    RdoInHospital->setChecked(true);
    form->addRow(QStringLiteral("病人："), RdoInHospital);
    form->addRow(QString(), RdoRecords);
    column->addLayout(form);
    auto* buttons = new QHBoxLayout;
    BtnPrint = NamedButton(QStringLiteral("BtnPrint"), QStringLiteral("打印"), this);
    BtnPreview = NamedButton(QStringLiteral("BtnPreview"), QStringLiteral("打印预览"), this);
    BtnPdf = NamedButton(QStringLiteral("BtnPdf"), QStringLiteral("导出PDF"), this);
    BtnExit = NamedButton(QStringLiteral("BtnExit"), QStringLiteral("退出"), this);
    for (QPushButton* button : {BtnPrint, BtnPreview, BtnPdf, BtnExit})
        buttons->addWidget(button);
    column->addLayout(buttons);
    // done() ends the dialog with the Action value; starting the enum at 10 keeps these codes
    // apart from QDialog's Rejected (0) and Accepted (1).
    connect(BtnPrint, &QPushButton::clicked, this, [this] { done(Print); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { done(Preview); });
    connect(BtnPdf, &QPushButton::clicked, this, [this] { done(ExportPdf); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

QString TF_WardPrint::Section() const
{
    return CBoxSection->currentText();
}

QDate TF_WardPrint::WeekOf() const
{
    return DTWeekOf->date();
}

WardPrintWho TF_WardPrint::Who() const
{
    // Only RdoRecords is tested: any other state counts as the in-hospital patients.
    return RdoRecords->isChecked() ? WardPrintWho::RecordsInWeek : WardPrintWho::InHospital;
}

} // namespace kelvaro
